// Opening, validating and closing a group file.
#include "graphics/video_modes.h"
#include "platform/dos.h"
#include "store/detail/group_file.h"
#include "store/group_store.h"
#include <cstdio>
#include <cstring>

OpenGroup group{};
MivHeader current_header{};
char group_path[PATH_MAX_DOS + 1];
char open_group_name[13];
uint16_t pixel_block_seg;
uint8_t* pixel_block;
uint16_t* pixel_words;

static const char GROUP_MAGIC[6] = {'K', 'W', 'Z', 'V', 'L', 0};

// Values no program writes are refused where they would overflow the
// PixelBlock (60000 bytes) or the MIV list (400 places), or leave MIVs
// without pixels (their records would be written with a zero-length write,
// which ends the file).
bool usable_header(const GroupHeader& h)
{
    if (memcmp(h.magic, GROUP_MAGIC, sizeof GROUP_MAGIC) != 0) {
        return false;
    }
    if (h.group_type > GROUP_DITHERED) {
        return false;
    }
    if (h.group_type == GROUP_COLOR && !any_hicolor) {
        return false;
    }
    return h.miv_width >= 1 && h.miv_width <= 200 && h.miv_height >= 1 && h.miv_height <= 150 &&
           h.miv_count <= MAX_MIVS;
}

void derive_sizes()
{
    const GroupHeader& h = group.header;
    group.miv_width = h.miv_width;
    group.miv_height = h.miv_height;
    group.pixel_bytes = uint32_t(h.miv_width) * h.miv_height;
    if (h.group_type == GROUP_COLOR) {
        group.pixel_bytes *= 2;
    }
    group.record_size = uint16_t(group.pixel_bytes + MIV_HEADER_SIZE);
    memcpy(group.text_color, h.text_color, 3);
    memcpy(group.box_color, h.box_color, 3);
}

// A count beyond the whole records the file holds (a file cut short, or a
// header written wrong) is lowered to them, in the header copy only: the
// next header rewrite takes it to the file. The bytes of a record cut short
// are then a stray tail, as after an append that was broken off, which the
// next append writes over.
bool fit_count()
{
    int64_t length = group_file_length();
    if (length < GROUP_HEADER_SIZE) {
        return false;
    }
    auto held = uint32_t((length - GROUP_HEADER_SIZE) / group.record_size);
    if (group.header.miv_count > held) {
        group.header.miv_count = uint16_t(held);
    }
    return true;
}

static bool build_path(char* path, const char* name)
{
    int length = snprintf(path, PATH_MAX_DOS + 1, "%s\\%s.grp", group_path, name);
    return length > 0 && length <= PATH_MAX_DOS;
}

bool group_file_path(char* path)
{
    return build_path(path, open_group_name);
}

static bool open_group_file(const char* name, uint8_t access)
{
    // Callers close first; closing here too keeps a handle from leaking.
    close_group();
    char path[PATH_MAX_DOS + 1];
    if (!build_path(path, name)) {
        return false;
    }

    uint16_t handle;
    if (dos_open(path, access, &handle) != DOS_OK) { // INT 21h AH=3Dh
        return false;
    }
    uint16_t done = 0;
    int error = dos_read(handle, &group.header, GROUP_HEADER_SIZE, &done);
    if (error != DOS_OK || done < GROUP_HEADER_SIZE || !usable_header(group.header)) {
        dos_close(handle);
        return false;
    }
    group.handle = handle;
    group.file_header = group.header;
    derive_sizes();
    if (!fit_count()) {
        dos_close(handle);
        return false;
    }
    group.is_open = true;
    // Lowers an unusable display mode in the header copy only.
    fit_display_mode();
    snprintf(open_group_name, sizeof open_group_name, "%s", name);
    return true;
}

bool open_group(const char* name)
{
    return open_group_file(name, DOS_OPEN_READWRITE);
}

bool open_group_to_read(const char* name)
{
    return open_group_file(name, DOS_OPEN_READ);
}

void close_group()
{
    if (!group.is_open) {
        return;
    }
    group.is_open = false;
    dos_close(group.handle); // INT 21h AH=3Eh
}
