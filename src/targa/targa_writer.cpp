// Saving the page on screen as the next free numbered Targa file: the name
// search, the header, the colour map and the rows read back from the screen.
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "platform/dos.h"
#include "targa/detail/targa_palettes.h"
#include "targa/targa.h"
#include <cstdio>
#include <cstring>

char output_path[PATH_MAX_DOS + 1];
char targa_prefix[7];

namespace {

constexpr int HEADER_BYTES = 18;
constexpr int LAST_NUMBER = 99;
constexpr int MAX_ROW_PIXELS = 1280; // the widest mode
constexpr int NAME_LENGTH = PATH_MAX_DOS + 16;
constexpr size_t MAX_PREFIX = 6;

struct TargaFile {
    uint16_t handle;
    uint32_t count; // bytes written so far
};

void format_name(char* name, int n)
{
    std::snprintf(name, NAME_LENGTH, "%s\\%s%02d.tga", output_path, targa_prefix, n);
}

// A name is taken by a file that opens for reading and writing, and by
// anything that is not a file (a directory, a link, a FIFO): creating over
// such a name would write elsewhere or wait for ever.
bool name_taken(const char* name)
{
    uint16_t handle;
    if (dos_open(name, DOS_OPEN_READWRITE, &handle) == DOS_OK) { // INT 21h AH=3Dh
        dos_close(handle);
        return true;
    }
    uint8_t attrib = 0;
    return dos_get_attributes(name, &attrib) == DOS_OK && // AH=43h
           (attrib & (DOS_ATTR_DIRECTORY | DOS_ATTR_SYSTEM)) != 0;
}

// The first number whose name is not taken; 99 when all of them are (a
// file there is then overwritten).
void find_free_name(char* name)
{
    for (int n = 0; n <= LAST_NUMBER; ++n) {
        format_name(name, n);
        if (!name_taken(name)) {
            return;
        }
    }
}

bool write_bytes(TargaFile& file, const void* bytes, uint16_t count)
{
    uint16_t done = 0;
    if (dos_write(file.handle, bytes, count, &done) != DOS_OK || done != count) { // AH=40h
        return false;
    }
    file.count += count;
    return true;
}

void put_word(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

bool write_header(TargaFile& file, int bits)
{
    uint8_t header[HEADER_BYTES] = {};
    bool mapped = bits == 8;
    header[1] = mapped ? 1 : 0; // colour map type
    header[2] = mapped ? 1 : 2; // uncompressed, colour-mapped or true colour
    put_word(header + 5, mapped ? 256 : 0);
    header[7] = mapped ? 24 : 0;
    put_word(header + 12, screen_width);
    put_word(header + 14, screen_height);
    header[16] = uint8_t(bits);
    header[17] = 0x20; // rows from the top
    return write_bytes(file, header, HEADER_BYTES);
}

bool write_rows8(TargaFile& file)
{
    uint8_t row[MAX_ROW_PIXELS];
    for (int y = 0; y < screen_height; ++y) {
        row[0] = uint8_t(get_pixel8(0, int16_t(y)));
        for (int x = 1; x < screen_width; ++x) {
            row[x] = uint8_t(get_next8());
        }
        if (!write_bytes(file, row, screen_width)) {
            return false;
        }
    }
    return true;
}

bool write_rows16(TargaFile& file)
{
    uint8_t row[2 * MAX_ROW_PIXELS];
    for (int y = 0; y < screen_height; ++y) {
        put_word(row, get_pixel16(0, int16_t(y)));
        for (int x = 1; x < screen_width; ++x) {
            put_word(row + 2 * size_t(x), get_next16());
        }
        if (!write_bytes(file, row, uint16_t(2 * screen_width))) {
            return false;
        }
    }
    return true;
}

// The file is good only if it is exactly as long as what was written, and
// closing it (which flushes it) did not fail.
bool finish(TargaFile& file)
{
    uint32_t length = 0;
    bool sized = dos_seek(file.handle, 0, DOS_SEEK_END, &length) == DOS_OK; // AH=42h
    bool closed = dos_close(file.handle) == DOS_OK;
    return sized && closed && length == file.count;
}

// Writes the page with a colour map (8 bits, map given) or without (16 bits).
// A failure leaves the partial file on disk.
bool write_page(const uint8_t* map)
{
    if (screen_width == 0 || screen_width > MAX_ROW_PIXELS || !targa_prefix_valid(targa_prefix)) {
        return false;
    }
    char name[NAME_LENGTH];
    find_free_name(name);
    TargaFile file{0, 0};
    if (dos_create(name, DOS_ATTR_ARCHIVE, &file.handle) != DOS_OK) { // AH=3Ch
        return false;
    }
    bool written =
        map ? write_header(file, 8) && write_bytes(file, map, TARGA_MAP_BYTES) && write_rows8(file)
            : write_header(file, 16) && write_rows16(file);
    if (!written) {
        dos_close(file.handle);
        return false;
    }
    return finish(file);
}

} // namespace

bool next_targa_name(std::string* name)
{
    char file_name[NAME_LENGTH];
    find_free_name(file_name);
    *name = file_name;
    return !name_taken(file_name);
}

bool targa_prefix_valid(const char* prefix)
{
    char name[16];
    return std::strlen(prefix) <= MAX_PREFIX &&
           std::snprintf(name, sizeof name, "%s00.tga", prefix) < int(sizeof name) &&
           dos_name_shows_as_itself(name);
}

bool write_targa_page(bool rgb332)
{
    uint8_t map[TARGA_MAP_BYTES];
    if (rgb332) {
        build_rgb332_map(map);
    } else {
        build_grey_map(map);
    }
    return write_page(map);
}

bool write_targa_grey()
{
    return write_targa_page(false);
}

bool write_targa_rgb332()
{
    return write_targa_page(true);
}

bool write_targa_hicolor()
{
    return write_page(nullptr);
}
