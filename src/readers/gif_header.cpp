// GIF headers: signature, screen and image descriptors, colour tables.
#include "readers/gif.h"
#include "readers/input_buffer.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include <cstdio>
#include <cstring>

// Walks a GIF from its signature to the first image descriptor, filling PictureInfo on the way and
// leaving the input at the image data. Reads past the end give zeros and set header_short, which
// is tested after a group of reads and not at each byte. A failure after opening closes the input,
// so a caller closes it only after success.
constexpr int IMAGE_SEPARATOR = 0x2C;
constexpr int EXTENSION_INTRODUCER = 0x21;
constexpr uint8_t TABLE_PRESENT = 0x80;
constexpr uint8_t INTERLACED = 0x40;

// Fills all n bytes even when the input runs out. The flag is only set here, so one short read
// stays visible through later ones until read_gif_header clears it.
static void read_header_bytes(PictureReading& r, uint8_t* dest, int n)
{
    for (int i = 0; i < n; i++) {
        int b = read_byte(r.input);
        if (b < 0) {
            r.gif.header_short = true;
            b = 0;
        }
        dest[i] = uint8_t(b);
    }
}

static void show_message(PictureReading& r, const char* format, const char* name)
{
    // A long name is cut to fit the buffer; a format without %s ignores it.
    char text[128];
    snprintf(text, sizeof text, format, name);
    read_failed(r, text);
}

void read_colour_table(PictureReading& r, int entries)
{
    // Keeps the count within the local table's 256 rows.
    if (entries < 0 || entries > 256) {
        entries = 256;
    }
    uint8_t table[256][3];
    read_header_bytes(r, &table[0][0], 3 * entries);
    for (int i = 0; i < entries; i++) {
        for (int c = 0; c < 3; c++) {
            // Reduces 8-bit components to 6 bits: 255 becomes 63.
            r.info.palette[i][c] = uint8_t(table[i][c] >> 2);
        }
    }
}

void read_colour_table(int entries)
{
    read_colour_table(main_reading, entries);
}

// Passes over extension blocks as a whole, since their data may hold the
// separator byte; stray bytes in between are passed over one by one.
static bool skip_to_image(InputState& in)
{
    for (;;) {
        int b = read_byte(in);
        if (b < 0) {
            return false;
        }
        if (b == IMAGE_SEPARATOR) {
            return true;
        }
        if (b != EXTENSION_INTRODUCER) {
            continue;
        }
        // The extension's label, whatever it is, is dropped.
        if (read_byte(in) < 0) {
            return false;
        }
        // Each sub-block is a length byte and that many data bytes; a zero length ends the
        // extension.
        for (int length = read_byte(in); length != 0; length = read_byte(in)) {
            if (length < 0) {
                return false;
            }
            for (int i = 0; i < length; i++) {
                if (read_byte(in) < 0) {
                    return false;
                }
            }
        }
    }
}

static int table_entries(uint8_t flags)
{
    // The low three bits give 2 entries for 0 up to 256 for 7.
    return 2 << (flags & 7);
}

static int fail(PictureReading& r, const char* format, const char* name)
{
    close_input(r.input);
    show_message(r, format, name);
    return 0;
}

int read_gif_header(PictureReading& r, const char* name)
{
    reset_input(r.input);
    if (!open_input(r.input, name, PIC_KIND_GIF)) {
        show_message(r, "Cannot open GIF %s", name);
        return 0;
    }
    bool& header_short = r.gif.header_short;
    header_short = false;
    PictureInfo& info = r.info;
    uint8_t signature[6];
    read_header_bytes(r, signature, 6);
    // Only the first three bytes are compared, so the version is not checked.
    if (header_short || memcmp(signature, "GIF", 3) != 0) {
        return fail(r, "Not a GIF file:%s", name);
    }
    uint8_t screen[7];
    read_header_bytes(r, screen, 7);
    if (screen[4] & TABLE_PRESENT) {
        info.colours = uint16_t(table_entries(screen[4]));
        read_colour_table(r, info.colours);
    }
    if (header_short) {
        return fail(r, "Can't read GIF file", name);
    }
    if (!skip_to_image(r.input)) {
        return fail(r, "Not a GIF file:%s", name);
    }
    uint8_t image[9];
    read_header_bytes(r, image, 9);
    if (header_short) {
        return fail(r, "Can't read GIF file", name);
    }
    if (image[8] & TABLE_PRESENT) {
        info.colours = uint16_t(table_entries(image[8]));
        // Overwrites the screen's table from entry 0, so the image's own colours win.
        read_colour_table(r, info.colours);
        if (header_short) {
            return fail(r, "Can't read GIF file", name);
        }
    }
    snprintf(info.name, sizeof info.name, "%s", name);
    // Low byte first: 0x40, 0x01 gives 320.
    info.width = uint16_t(image[4] | image[5] << 8);
    info.height = uint16_t(image[6] | image[7] << 8);
    info.layout = plain_rows(info.width, info.height);
    info.layout.interlaced = (image[8] & INTERLACED) != 0;
    return 1;
}

int gif_read_info(PictureReading& r, const char* name)
{
    begin_read(r);
    if (!read_gif_header(r, name)) {
        return 0;
    }
    close_input(r.input);
    return 1;
}

int read_gif_header(const char* name)
{
    return read_gif_header(main_reading, name);
}

int gif_read_info(const char* name)
{
    return gif_read_info(main_reading, name);
}
