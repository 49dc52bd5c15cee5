// GIF headers: signature, screen and image descriptors, colour tables.
#include "readers/gif.h"
#include "readers/input_buffer.h"
#include "textui/messages.h"
#include <cstdio>
#include <cstring>

// Parses a GIF up to its first image's data and fills picture_info with the size, palette and row
// layout. Each read takes the next bytes of the one shared input, so the parts must be read in
// file order. A file that ends early shows up as header_short in current_gif, not as a return
// value, and read_gif_header tests it before it reports success. The input then stays open for the
// decoder, while gif_read_info closes it.
constexpr int IMAGE_SEPARATOR = 0x2C;
constexpr int EXTENSION_INTRODUCER = 0x21;
constexpr uint8_t TABLE_PRESENT = 0x80;
constexpr uint8_t INTERLACED = 0x40;

static void read_header_bytes(uint8_t* dest, int n)
{
    for (int i = 0; i < n; i++) {
        int b = read_byte();
        if (b < 0) {
            current_gif->header_short = true;
            // Past the end the rest is filled with zeros, so dest is set in full even when the
            // file is short.
            b = 0;
        }
        dest[i] = uint8_t(b);
    }
}

static void show_message(const char* format, const char* name)
{
    char text[128];
    snprintf(text, sizeof text, format, name);
    message_box(text);
}

void read_colour_table(int entries)
{
    // Keeps the read within the 768 bytes of the table below.
    if (entries < 0 || entries > 256) {
        entries = 256;
    }
    uint8_t table[256][3];
    read_header_bytes(&table[0][0], 3 * entries);
    for (int i = 0; i < entries; i++) {
        for (int c = 0; c < 3; c++) {
            // Palette entries have 6 bits: 255 becomes 63.
            picture_info.palette[i][c] = uint8_t(table[i][c] >> 2);
        }
    }
}

// Passes over extension blocks as a whole, since their data may hold the
// separator byte; stray bytes in between are passed over one by one.
static bool skip_to_image()
{
    for (;;) {
        int b = read_byte();
        if (b < 0) {
            return false;
        }
        if (b == IMAGE_SEPARATOR) {
            return true;
        }
        if (b != EXTENSION_INTRODUCER) {
            continue;
        }
        // The extension's label byte, read only to get past it.
        if (read_byte() < 0) {
            return false;
        }
        // Each sub-block is a length byte and that many data bytes; a length of 0 ends the
        // extension, a negative one means the input ended.
        for (int length = read_byte(); length != 0; length = read_byte()) {
            if (length < 0) {
                return false;
            }
            for (int i = 0; i < length; i++) {
                if (read_byte() < 0) {
                    return false;
                }
            }
        }
    }
}

static int table_entries(uint8_t flags)
{
    // The low three bits give the size: 0 means 2 entries, 7 means 256.
    return 2 << (flags & 7);
}

static int fail(const char* format, const char* name)
{
    close_input();
    show_message(format, name);
    return 0;
}

int read_gif_header(const char* name)
{
    reset_input();
    if (!open_input(name, PIC_KIND_GIF)) {
        show_message("Cannot open GIF %s", name);
        return 0;
    }
    bool& header_short = current_gif->header_short;
    // Cleared once, since read_header_bytes only ever sets it; one later test can therefore cover
    // several reads.
    header_short = false;
    uint8_t signature[6];
    read_header_bytes(signature, 6);
    // Only the three letters are compared, so the version bytes after them may be anything.
    if (header_short || memcmp(signature, "GIF", 3) != 0) {
        return fail("Not a GIF file:%s", name);
    }
    uint8_t screen[7];
    read_header_bytes(screen, 7);
    if (screen[4] & TABLE_PRESENT) {
        picture_info.colours = uint16_t(table_entries(screen[4]));
        read_colour_table(picture_info.colours);
    }
    if (header_short) {
        return fail("Can't read GIF file", name);
    }
    if (!skip_to_image()) {
        return fail("Not a GIF file:%s", name);
    }
    uint8_t image[9];
    read_header_bytes(image, 9);
    if (header_short) {
        return fail("Can't read GIF file", name);
    }
    // The image's own table overwrites the screen's from entry 0 and replaces its colour count.
    if (image[8] & TABLE_PRESENT) {
        picture_info.colours = uint16_t(table_entries(image[8]));
        read_colour_table(picture_info.colours);
        if (header_short) {
            return fail("Can't read GIF file", name);
        }
    }
    snprintf(picture_info.name, sizeof picture_info.name, "%s", name);
    // Low byte first: 40h 01h gives 320.
    picture_info.width = uint16_t(image[4] | image[5] << 8);
    picture_info.height = uint16_t(image[6] | image[7] << 8);
    picture_info.layout = plain_rows(picture_info.width, picture_info.height);
    picture_info.layout.interlaced = (image[8] & INTERLACED) != 0;
    return 1;
}

int gif_read_info(const char* name)
{
    if (!read_gif_header(name)) {
        return 0;
    }
    close_input();
    return 1;
}
