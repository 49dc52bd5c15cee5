// Writing the open group's records anew in a file beside the group file,
// which then takes the group file's place in one step. Killed at any moment,
// the program leaves the group file as it was or as it becomes, never part
// of each (a half-written new file is only ever the file beside it).
#include "platform/dos.h"
#include "platform/ending.h"
#include "store/detail/group_file.h"
#include "store/group_store.h"
#include <cstdio>

namespace {

// The file beside the group file: its name with ".GR$" for ".grp".
bool group_paths(char* group_file, char* new_file)
{
    int a = snprintf(group_file, PATH_MAX_DOS + 1, "%s\\%s.grp", group_path, open_group_name);
    int b = snprintf(new_file, PATH_MAX_DOS + 1, "%s\\%s.GR$", group_path, open_group_name);
    return a > 0 && a <= PATH_MAX_DOS && b > 0 && b <= PATH_MAX_DOS;
}

bool write_all(uint16_t handle, const void* bytes, uint16_t count)
{
    uint16_t done = 0;
    return dos_write(handle, bytes, count, &done) == DOS_OK && done == count;
}

bool write_all_far(uint16_t handle, FarPtr bytes, uint16_t count)
{
    uint16_t done = 0;
    return dos_write_far(handle, bytes, count, &done) == DOS_OK && done == count;
}

// Record n of the group file copied to the end of the new file.
bool copy_record(uint16_t to, int n, uint16_t block_seg)
{
    if (block_seg != 0) {
        return get_raw_record(n, block_seg) &&
               write_all_far(to, FarPtr{block_seg, 0}, group.record_size);
    }
    return get_record(n) && write_all(to, &current_header, MIV_HEADER_SIZE) &&
           write_all_far(to, FarPtr{pixel_block_seg, 0}, uint16_t(group.pixel_bytes));
}

// The header of the new file. A rewrite that changes the count (a deletion)
// writes the store's header, as a deletion always did; one that keeps it (a
// move, which never wrote the header) keeps the file's header bytes.
bool new_header(int count, GroupHeader* header)
{
    *header = group.header;
    if (count == group.header.miv_count) {
        uint32_t position = 0;
        uint16_t done = 0;
        if (dos_seek(group.handle, 0, DOS_SEEK_SET, &position) != DOS_OK || position != 0 ||
            dos_read(group.handle, header, GROUP_HEADER_SIZE, &done) != DOS_OK ||
            done != GROUP_HEADER_SIZE) {
            return false;
        }
    }
    header->miv_count = uint16_t(count);
    return true;
}

// The whole new file, on disk and exactly as long as its records.
bool write_new_file(uint16_t to, const int16_t* order, int count, uint16_t block_seg)
{
    GroupHeader header;
    if (!new_header(count, &header) || !write_all(to, &header, GROUP_HEADER_SIZE)) {
        return false;
    }
    for (int k = 0; k < count; k++) {
        if (!copy_record(to, order[k], block_seg)) {
            return false;
        }
    }
    uint32_t length = 0;
    return dos_commit(to) == DOS_OK && // INT 21h AH=68h
           dos_seek(to, 0, DOS_SEEK_END, &length) == DOS_OK &&
           length == GROUP_HEADER_SIZE + uint32_t(count) * group.record_size;
}

bool replace_group_file(const int16_t* order, int count, uint16_t block_seg)
{
    char group_file[PATH_MAX_DOS + 1], new_file[PATH_MAX_DOS + 1];
    uint16_t handle;
    if (count < 0 || count > MAX_MIVS || !group_paths(group_file, new_file) ||
        dos_create(new_file, DOS_ATTR_ARCHIVE, &handle) != DOS_OK) { // AH=3Ch
        return false;
    }
    if (!write_new_file(handle, order, count, block_seg) ||
        dos_rename_over(new_file, group_file) != DOS_OK) {
        dos_close(handle);
        dos_delete(new_file);
        return false;
    }
    // The new file is the group file now; its handle is the store's.
    dos_close(group.handle);
    group.handle = handle;
    group.header.miv_count = uint16_t(count);
    return true;
}

} // namespace

bool rewrite_records(const int16_t* order, int count, uint16_t block_seg)
{
    hold_ending();
    bool ok = replace_group_file(order, count, block_seg);
    release_ending();
    return ok;
}
