/*
 * Drives the VESA BIOS calls of the emulated adapter and checks what they return, what they write
 * into the caller's 256-byte blocks and what they leave in the shared video state. A low byte of
 * 0x4F says that the function exists and a high byte of 0 that it worked, so 0x004F is success and
 * 0x014F a failure. Tests that need a different adapter call video_configure first and set a mode
 * afterwards.
 */
#include "platform/memory.h"
#include "platform/video.h"
#include "support/machine.h"
#include <algorithm>
#include <string>
#include <vector>

using VesaTest = MachineTest;

namespace {

uint16_t word_at(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// The blocks store a far pointer with the offset word first and the segment word second.
FarPtr far_at(const uint8_t* p)
{
    return FarPtr{word_at(p + 2), word_at(p)};
}

// Follows the far pointer at offset 14 and collects modes up to the 0xFFFF that ends the list; the
// loop has no other bound.
std::vector<uint16_t> mode_list(const uint8_t* info)
{
    FarPtr list = far_at(info + 14);
    std::vector<uint16_t> modes;
    for (uint16_t off = list.off; peek16(list.seg, off) != 0xFFFF; off += 2) {
        modes.push_back(peek16(list.seg, off));
    }
    return modes;
}

} // namespace

TEST_F(VesaTest, ControllerInformationNamesTheAdapterAndItsModes)
{
    uint8_t info[256];
    ASSERT_EQ(vesa_get_info(info) & 0xFF, 0x4F);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info), 4), "VESA");
    EXPECT_EQ(info[4], 0); // minor
    EXPECT_EQ(info[5], 2); // major
    FarPtr oem = far_at(info + 6);
    EXPECT_EQ(oem.seg, ROM_DATA_SEG);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(far_ptr(oem.seg, oem.off))),
              "Vimbral virtual VGA");
    EXPECT_EQ(far_at(info + 14).seg, ROM_DATA_SEG);
    EXPECT_EQ(mode_list(info), std::vector<uint16_t>(VESA_MODES, VESA_MODES + 9));
    EXPECT_EQ(word_at(info + 18), 64); // 4 MiB in 64 KB blocks
}

TEST_F(VesaTest, AdapterMayOfferLessOrNothing)
{
    VideoConfig config;
    config.modes = {0x101, 0x110};
    video_configure(config);
    uint8_t info[256];
    ASSERT_EQ(vesa_get_info(info), 0x004F);
    EXPECT_EQ(mode_list(info), (std::vector<uint16_t>{0x101, 0x110}));
    uint8_t mode[256];
    EXPECT_EQ(vesa_get_mode_info(0x105, mode), 0x014F);
    // Bit 0 of the mode attributes says whether the mode can be used.
    EXPECT_EQ(mode[0] & 1, 0);

    config.vesa_present = false;
    video_configure(config);
    // Without VESA the low byte must differ from 0x4F, since that byte is how a program finds out
    // that the calls exist.
    EXPECT_NE(vesa_get_info(info) & 0xFF, 0x4F);
    EXPECT_NE(vesa_set_mode(0x101), 0x004F);
}

TEST_F(VesaTest, ModeInformationGivesEachModesGeometry)
{
    struct Case {
        uint16_t mode, width, height;
        uint8_t bits;
    };
    const Case cases[] = {
        {0x100, 640, 400, 8},  {0x101, 640, 480, 8},   {0x103, 800, 600, 8},
        {0x105, 1024, 768, 8}, {0x107, 1280, 1024, 8}, {0x110, 640, 480, 16},
        {0x113, 800, 600, 16}, {0x116, 1024, 768, 16}, {0x119, 1280, 1024, 16},
    };
    for (uint32_t kb : {64u, 4u}) {
        VideoConfig config;
        config.granularity_kb = kb;
        video_configure(config);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            uint8_t info[256];
            ASSERT_EQ(vesa_get_mode_info(c.mode, info), 0x004F);
            EXPECT_EQ(info[0] & 1, 1);
            EXPECT_EQ(word_at(info + 4), kb);
            EXPECT_EQ(word_at(info + 8), 0xA000);
            // Bytes per row: 1280 pixels of 16 bits give 2560.
            EXPECT_EQ(word_at(info + 16), c.width * c.bits / 8);
            EXPECT_EQ(word_at(info + 18), c.width);
            EXPECT_EQ(word_at(info + 20), c.height);
            EXPECT_EQ(info[25], c.bits);

            ASSERT_EQ(vesa_set_mode(c.mode), 0x004F);
            EXPECT_TRUE(video.graphics);
            EXPECT_EQ(video.vesa_mode, c.mode);
            EXPECT_EQ(video.width, c.width);
            EXPECT_EQ(video.height, c.height);
            EXPECT_EQ(video.bits, c.bits);
        }
    }
}

TEST_F(VesaTest, SetModeFailsForModesNotOfferedOrRefused)
{
    VideoConfig config;
    config.modes = {0x101, 0x105};
    config.refused = {0x105};
    video_configure(config);
    // The three failures differ: 0x103 is not in the list, 0x105 is listed but refused, and 0x102
    // is not in the list either.
    EXPECT_EQ(vesa_set_mode(0x103) >> 8, 1);
    EXPECT_EQ(vesa_set_mode(0x105) >> 8, 1);
    EXPECT_EQ(vesa_set_mode(0x102) >> 8, 1);
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(vesa_set_mode(0x101), 0x004F);
}

TEST_F(VesaTest, SetModeClearsTheScreenAndPutsTheWindowsAtZero)
{
    ASSERT_EQ(vesa_set_mode(0x101), 0x004F);
    // Dirties the visible page and moves window A, so that setting the same mode again has
    // something to undo.
    std::fill(video.vram.begin(), video.vram.begin() + 640L * 480, 0x55);
    vesa_set_window(0, 3);
    uint32_t changes = video.changes;
    ASSERT_EQ(vesa_set_mode(0x101), 0x004F);
    EXPECT_GT(video.changes, changes);
    EXPECT_EQ(video.window_pos[0], 0);
    EXPECT_EQ(std::count(video.vram.begin(), video.vram.begin() + 640L * 480, 0), 640 * 480);
}

TEST_F(VesaTest, WindowAIsWrittenAndWindowBRead)
{
    for (uint32_t kb : {64u, 4u}) {
        VideoConfig config;
        config.granularity_kb = kb;
        video_configure(config);
        ASSERT_EQ(vesa_set_mode(0x101), 0x004F);
        uint32_t moves = video.window_moves;
        ASSERT_EQ(vesa_set_window(0, 2), 0x004F);
        ASSERT_EQ(vesa_set_window(1, 5), 0x004F);
        EXPECT_EQ(video.window_moves, moves + 2);
        poke8(0xA000, 0x10, 0xAB);
        // A window position counts granularity units: with 4 KB units position 2 starts at byte
        // 8192, and the poke lands at 8208.
        EXPECT_EQ(video.vram[2 * kb * 1024 + 0x10], 0xAB);
        video.vram[5 * kb * 1024 + 0x20] = 0xCD;
        EXPECT_EQ(peek8(0xA000, 0x20), 0xCD);
        EXPECT_EQ(vesa_set_window(2, 0) >> 8, 1);
        // The first position past the end of video memory is refused, and window A stays at 2.
        EXPECT_EQ(vesa_set_window(0, uint16_t(VIDEO_MEMORY_SIZE / (kb * 1024))) >> 8, 1);
        EXPECT_EQ(video.window_pos[0], 2);
    }
}

TEST_F(VesaTest, ModeThirteenShowsTheFirst64000BytesAndItsWindowStays)
{
    bios_set_mode(0x13);
    // 63999 is the last pixel of 320 by 200, one byte each.
    poke8(0xA000, 63999, 7);
    EXPECT_EQ(video.vram[63999], 7);
    EXPECT_EQ(vesa_set_window(0, 1) >> 8, 1);
    EXPECT_EQ(video.window_pos[0], 0);
}
