// The VESA BIOS extension 2.0: controller and mode information, mode set
// (INT 10h AX=4F00h..4F02h).
#include "platform/detail/video_state.h"
#include "platform/memory.h"
#include "platform/video.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t VESA_OK = 0x004F;
constexpr uint16_t VESA_FAILED = 0x014F;
constexpr uint16_t WINDOW_KB = 64;

constexpr char OEM_TEXT[] = "Vimbral virtual VGA";
constexpr char VENDOR_TEXT[] = "Vimbral";
constexpr char PRODUCT_TEXT[] = "Virtual VGA";
constexpr char REVISION_TEXT[] = "1.0";
// Where the texts and the mode list lie inside ROM_DATA_SEG.
constexpr uint16_t OEM_OFF = 0x00;
constexpr uint16_t VENDOR_OFF = 0x20;
constexpr uint16_t PRODUCT_OFF = 0x30;
constexpr uint16_t REVISION_OFF = 0x40;
constexpr uint16_t MODE_LIST_OFF = 0x50;
// Room for the mode list up to the end of the adapter's data.
constexpr size_t MODE_LIST_MAX = (0x400 - MODE_LIST_OFF) / 2 - 1;

struct VesaModeSize {
    uint16_t mode, width, height;
    uint8_t bits;
};

constexpr VesaModeSize VESA_SIZES[9] = {
    {0x100, 640, 400, 8},  {0x101, 640, 480, 8},   {0x103, 800, 600, 8},
    {0x105, 1024, 768, 8}, {0x107, 1280, 1024, 8}, {0x110, 640, 480, 16},
    {0x113, 800, 600, 16}, {0x116, 1024, 768, 16}, {0x119, 1280, 1024, 16}};

bool contains(const std::vector<uint16_t>& list, uint16_t mode)
{
    return std::find(list.begin(), list.end(), mode) != list.end();
}

// The size of an offered mode, or null when the adapter does not offer it.
const VesaModeSize* offered_mode(uint16_t mode)
{
    if (!contains(video_config().modes, mode)) {
        return nullptr;
    }
    for (const VesaModeSize& size : VESA_SIZES) {
        if (size.mode == mode) {
            return &size;
        }
    }
    return nullptr;
}

void put16(uint8_t* p, uint16_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

void put_far(uint8_t* p, uint16_t seg, uint16_t off)
{
    put16(p, off);
    put16(p + 2, seg);
}

void put_text(uint16_t off, const char* text)
{
    std::memcpy(far_ptr(ROM_DATA_SEG, off), text, std::strlen(text) + 1);
}

// Field sizes and positions of a 5:5:5 pixel (VBE 1.2 mode information).
void put_direct_colour(uint8_t* buffer)
{
    const uint8_t fields[8] = {5, 10, 5, 5, 5, 0, 1, 15};
    std::memcpy(buffer + 31, fields, sizeof fields);
}

} // namespace

void write_vesa_rom_data()
{
    put_text(OEM_OFF, OEM_TEXT);
    put_text(VENDOR_OFF, VENDOR_TEXT);
    put_text(PRODUCT_OFF, PRODUCT_TEXT);
    put_text(REVISION_OFF, REVISION_TEXT);
    const std::vector<uint16_t>& modes = video_config().modes;
    size_t count = std::min(modes.size(), MODE_LIST_MAX);
    uint8_t* list = far_ptr(ROM_DATA_SEG, MODE_LIST_OFF);
    for (size_t i = 0; i < count; ++i) {
        put16(list + i * 2, modes[i]);
    }
    put16(list + count * 2, 0xFFFF);
}

// INT 10h AX=4F00h
uint16_t vesa_get_info(uint8_t* buffer)
{
    if (!video_config().vesa_present) {
        return 0x4F00; // no extension: AX comes back as it went in
    }
    write_vesa_rom_data();
    std::memset(buffer, 0, 256);
    std::memcpy(buffer, "VESA", 4);
    buffer[4] = 0; // version 2.0: minor, then major
    buffer[5] = 2;
    put_far(buffer + 6, ROM_DATA_SEG, OEM_OFF);
    put_far(buffer + 14, ROM_DATA_SEG, MODE_LIST_OFF);
    put16(buffer + 18, uint16_t(VIDEO_MEMORY_SIZE / 65536));
    put16(buffer + 20, 0x0100); // OEM software revision
    put_far(buffer + 22, ROM_DATA_SEG, VENDOR_OFF);
    put_far(buffer + 26, ROM_DATA_SEG, PRODUCT_OFF);
    put_far(buffer + 30, ROM_DATA_SEG, REVISION_OFF);
    return VESA_OK;
}

// INT 10h AX=4F01h
uint16_t vesa_get_mode_info(uint16_t mode, uint8_t* buffer)
{
    if (!video_config().vesa_present) {
        return 0x4F01;
    }
    std::memset(buffer, 0, 256);
    const VesaModeSize* size = offered_mode(mode & 0x3FFF);
    if (!size) {
        return VESA_FAILED;
    }
    uint16_t pitch = uint16_t(size->width * (size->bits / 8));
    uint32_t page = uint32_t(pitch) * size->height;
    put16(buffer + 0, 0x001B); // supported, extended information, colour, graphics
    buffer[2] = 0x05;          // window A: present, written through
    buffer[3] = 0x03;          // window B: present, read through
    put16(buffer + 4, uint16_t(video_config().granularity_kb));
    put16(buffer + 6, WINDOW_KB);
    put16(buffer + 8, VESA_WINDOW_SEG);
    put16(buffer + 10, VESA_WINDOW_SEG);
    put16(buffer + 16, pitch);
    put16(buffer + 18, size->width);
    put16(buffer + 20, size->height);
    buffer[22] = 8; // character cell
    buffer[23] = 16;
    buffer[24] = 1; // planes
    buffer[25] = size->bits;
    buffer[26] = 1;                       // banks
    buffer[27] = size->bits == 8 ? 4 : 6; // packed pixel or direct colour
    buffer[29] = uint8_t(std::min<uint32_t>(VIDEO_MEMORY_SIZE / page - 1, 255));
    buffer[30] = 1;
    if (size->bits == 16) {
        put_direct_colour(buffer);
    }
    return VESA_OK;
}

// INT 10h AX=4F02h: bit 15 keeps video memory; a linear frame buffer (bit 14)
// is not offered.
uint16_t vesa_set_mode(uint16_t mode)
{
    if (!video_config().vesa_present) {
        return 0x4F02;
    }
    bool keep = mode & 0x8000;
    if (mode & 0x4000) {
        return VESA_FAILED;
    }
    mode &= 0x3FFF;
    if (mode == 0x03 || mode == 0x13) {
        bios_set_mode(uint8_t(mode | (keep ? 0x80 : 0)));
        return VESA_OK;
    }
    const VesaModeSize* size = offered_mode(mode);
    if (!size || contains(video_config().refused, mode)) {
        return VESA_FAILED;
    }
    enter_graphics(0, mode, size->width, size->height, size->bits, !keep);
    return VESA_OK;
}

// INT 10h AX=4F05h, BH=0: window 0 (A) is written through, window 1 (B) read
// through. Only a VESA mode has movable windows.
uint16_t vesa_set_window(uint8_t window, uint16_t position)
{
    if (!video_config().vesa_present) {
        return 0x4F05;
    }
    ++video.window_moves;
    if (window > 1 || video.vesa_mode == 0 ||
        uint64_t(position) * video.granularity >= VIDEO_MEMORY_SIZE) {
        return VESA_FAILED;
    }
    video.window_pos[window] = position;
    return VESA_OK;
}
