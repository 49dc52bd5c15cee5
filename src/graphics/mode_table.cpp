// The mode table and what the adapter offers of it.
#include "graphics/video_modes.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "textui/keys.h"
#include "textui/messages.h"

namespace {

// Bounds the copy of the adapter's text in case its closing null is far off or absent.
constexpr int OEM_TEXT_MAX = 255;

// Gives a pointer into mode_table itself, so the caller can set the entry's flags, or null for a
// mode the table does not have.
VideoMode* find_vesa_entry(uint16_t mode_code)
{
    for (VideoMode& m : mode_table.modes_256) {
        // Code 1 is this program's own mark for BIOS mode 13h, not a VESA number, so a 1 in the
        // adapter's list must not match it.
        if (m.mode_code == mode_code && mode_code != 1) {
            return &m;
        }
    }
    for (VideoMode& m : mode_table.modes_hicolor) {
        if (m.mode_code == mode_code) {
            return &m;
        }
    }
    return nullptr;
}

// Mode 13h is set through the BIOS and needs no VESA listing, so it is turned on again at once;
// choose_picture_mode relies on it as its last resort.
void clear_flags()
{
    for (VideoMode& m : mode_table.modes_256) {
        m.detected = m.usable = false;
    }
    for (VideoMode& m : mode_table.modes_hicolor) {
        m.detected = m.usable = false;
    }
    mode_table.modes_256[0].detected = mode_table.modes_256[0].usable = true;
}

// Marks every entry the adapter's mode list (ended by FFFFh) offers and
// reports as supported.
void mark_offered_modes(FarPtr list)
{
    uint16_t off = list.off;
    for (;;) {
        uint16_t number = peek16(list.seg, off);
        if (number == 0xFFFF) {
            break;
        }
        // Only modes in the table are asked about; other numbers are passed over.
        if (VideoMode* entry = find_vesa_entry(number)) {
            uint8_t info[256] = {};
            vesa_get_mode_info(number, info); // INT 10h AX=4F01h
            // Bit 0 of the mode attributes says the mode is supported. The buffer starts zeroed,
            // so an answer that fills nothing leaves the entry off.
            if (info[0] & 1) {
                entry->detected = entry->usable = true;
            }
        }
        off = uint16_t(off + 2);
        if (off == list.off) {
            break; // a list without its end mark: the segment has been walked
        }
    }
}

// Copies at most max characters and then adds the null, so out needs room for max + 1.
void read_far_text(FarPtr text, char* out, int max)
{
    int n = 0;
    for (; n < max; ++n) {
        char c = char(peek8(text.seg, uint16_t(text.off + n)));
        if (c == 0) {
            break;
        }
        out[n] = c;
    }
    out[n] = 0;
}

// Reads a far pointer stored low byte first, offset before segment: bytes 00 01 00 C0 give
// C000:0100.
FarPtr far_at(const uint8_t* p)
{
    return FarPtr{uint16_t(p[2] | p[3] << 8), uint16_t(p[0] | p[1] << 8)};
}

void print_detected(const uint8_t* info)
{
    // The major version is in the high byte, so it is printed first: bytes 02 01 read as 1.2.
    dos_printf("VESA version: %d.%d\n", info[5], info[4]);
    char oem[OEM_TEXT_MAX + 1];
    read_far_text(far_at(info + 6), oem, OEM_TEXT_MAX);
    dos_printf("Prod: %s\n", oem);
    // Starts at 1 because mode 13h has no listing text.
    for (int i = 1; i < MODES_256; ++i) {
        if (mode_table.modes_256[i].detected) {
            dos_printf("%s\n", mode_table.modes_256[i].listing);
        }
    }
    for (const VideoMode& m : mode_table.modes_hicolor) {
        if (m.detected) {
            dos_printf("%s\n", m.listing);
        }
    }
}

} // namespace

// The order within each array matters: choose_picture_mode picks entries by position, and
// clear_flags takes entry 0 for mode 13h.
VideoModeTable mode_table = {
    {
        {1, 320, 200, 8, "320x200 256 colors", nullptr, true, true, NO_GATE},
        {0x100, 640, 400, 8, "640x400 256 colors", "640x400x256", false, false, NO_GATE},
        {0x101, 640, 480, 8, "640x480 256 colors", "640x480x256", false, false, NO_GATE},
        {0x103, 800, 600, 8, "800x600 256 colors", "800x600x256", false, false, GATE_800X600},
        {0x105, 1024, 768, 8, "1024x768 256 colors", "1024x768x256", false, false, GATE_1024X768},
        {0x107, 1280, 1024, 8, "1280x1024 256 colors", "1280x1024x265", false, false,
         GATE_1280X1024},
    },
    {
        {0x110, 640, 480, 16, "640x480 HiColor", "640x480x32k", false, false, NO_GATE},
        {0x113, 800, 600, 16, "800x600 HiColor", "800x600x32k", false, false, GATE_800X600},
        {0x116, 1024, 768, 16, "1024x768 HiColor", "1024x768x32k", false, false, GATE_1024X768},
        {0x119, 1280, 1024, 16, "1280x1024 HiColor", "1280x1024x32k", false, false, GATE_1280X1024},
    },
};
bool any_hicolor = false;

// Fills the detected and usable flags from the adapter's answer; they must be set before
// choose_picture_mode can pick anything beyond mode 13h.
void detect_video_modes(bool verbose)
{
    bios_set_mode(3);
    uint8_t info[256] = {};
    if ((vesa_get_info(info) & 0xFF) != 0x4F) { // INT 10h AX=4F00h; AH is not looked at
        fatal_error("VESA extension not found!\n");
    }
    // Marking only ever turns flags on, so the old ones must be cleared first.
    clear_flags();
    // Bytes 14 to 17 of the information block hold the far pointer to the mode list.
    mark_offered_modes(far_at(info + 14));
    any_hicolor = false;
    for (const VideoMode& m : mode_table.modes_hicolor) {
        any_hicolor = any_hicolor || m.detected;
    }
    bios_set_mode(3);
    if (verbose) {
        print_detected(info);
        wait_key();
    }
}
