/*
 * Follows the table of picture modes from detection to use. Detection marks what the adapter
 * offers, the setup options narrow that to the usable entries, and two choosers work from the
 * usable flags: fit_display_mode for a group's stored entry and choose_picture_mode for a
 * picture's size. The last tests set modes and look at the window values and the palette. Setup,
 * group and mode table are shared globals, so the fixture resets the first two, and tests that
 * rely on the flags detect or write them first.
 */
#include "display/contact_sheet.h"
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/machine.h"
#include "textui/text_screen.h"
#include <string>
#include <vector>

namespace {

// Whether the DOS console (standard output, program exit) is there to test
// the listing and the fatal ends against.
bool dos_console_ready()
{
    // Discards earlier output so that the comparison sees the probe alone. The second take removes
    // the probe again before the test captures its own output.
    headless_take_stdout();
    dos_printf("?");
    return headless_take_stdout() == "?";
}

} // namespace

// This has to be a macro: GTEST_SKIP returns from the function it stands in, which must be the
// test body. The do-while makes it a single statement.
#define REQUIRE_DOS_CONSOLE()                                                                      \
    do {                                                                                           \
        if (!dos_console_ready())                                                                  \
            GTEST_SKIP() << "the DOS console is not built yet";                                    \
    } while (0)

class VideoModesTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // The first three values switch the 800x600, 1024x768 and 1280x1024 modes on; the option
        // tests below expect the other four to leave the flags alone.
        setup = SetupOptions{1, 1, 1, 0, 1, 1, 1};
        group = OpenGroup{};
    }

    void offer(std::vector<uint16_t> modes, std::vector<uint16_t> refused = {})
    {
        VideoConfig config;
        config.modes = std::move(modes);
        config.refused = std::move(refused);
        video_configure(config);
    }

    // One flag of every mode as a string: the 256-colour list, '|', the
    // HiColor list.
    static std::string flags(bool VideoMode::*flag)
    {
        std::string out;
        for (const VideoMode& m : mode_table.modes_256) {
            out += m.*flag ? '1' : '0';
        }
        out += '|';
        for (const VideoMode& m : mode_table.modes_hicolor) {
            out += m.*flag ? '1' : '0';
        }
        return out;
    }
    static std::string usable() { return flags(&VideoMode::usable); }
    static std::string detected() { return flags(&VideoMode::detected); }

    // Usable flags straight from a pattern like "111000|1000".
    static void set_usable(const std::string& pattern)
    {
        for (int i = 0; i < MODES_256; ++i) {
            mode_table.modes_256[i].usable = pattern[i] == '1';
        }
        for (int i = 0; i < MODES_HICOLOR; ++i) {
            // Steps over the six 256-colour flags and the bar, so the first HiColor flag of
            // "111000|1000" is at index 7. The pattern must have its full length, since no index
            // is checked.
            mode_table.modes_hicolor[i].usable = pattern[MODES_256 + 1 + i] == '1';
        }
    }
};

TEST_F(VideoModesTest, TableHoldsTheNamesAndListingLines)
{
    struct Case {
        const VideoMode& mode;
        uint16_t code, width, height;
        uint8_t bits;
        std::string name;
        const char* listing;
        // Index of the size option that governs the entry, or -1 for none. Equal sizes in the two
        // lists share an index, so one option switches both.
        int gate;
    };
    const VideoMode* m = mode_table.modes_256;
    const VideoMode* h = mode_table.modes_hicolor;
    const Case cases[] = {
        {m[0], 1, 320, 200, 8, "320x200 256 colors", nullptr, -1},
        {m[1], 0x100, 640, 400, 8, "640x400 256 colors", "640x400x256", -1},
        {m[2], 0x101, 640, 480, 8, "640x480 256 colors", "640x480x256", -1},
        {m[3], 0x103, 800, 600, 8, "800x600 256 colors", "800x600x256", 0},
        {m[4], 0x105, 1024, 768, 8, "1024x768 256 colors", "1024x768x256", 1},
        {m[5], 0x107, 1280, 1024, 8, "1280x1024 256 colors", "1280x1024x265", 2},
        {h[0], 0x110, 640, 480, 16, "640x480 HiColor", "640x480x32k", -1},
        {h[1], 0x113, 800, 600, 16, "800x600 HiColor", "800x600x32k", 0},
        {h[2], 0x116, 1024, 768, 16, "1024x768 HiColor", "1024x768x32k", 1},
        {h[3], 0x119, 1280, 1024, 16, "1280x1024 HiColor", "1280x1024x32k", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mode.mode_code, c.code);
        EXPECT_EQ(c.mode.width, c.width);
        EXPECT_EQ(c.mode.height, c.height);
        EXPECT_EQ(c.mode.bits, c.bits);
        EXPECT_EQ(c.mode.display_name, c.name);
        if (c.listing) {
            EXPECT_STREQ(c.mode.listing, c.listing);
        } else {
            EXPECT_EQ(c.mode.listing, nullptr);
        }
        EXPECT_EQ(c.mode.gate, c.gate);
    }
}

TEST_F(VideoModesTest, DetectionMarksWhatTheAdapterOffers)
{
    struct Case {
        std::vector<uint16_t> modes;
        std::string detected;
        bool any_hicolor;
    };
    // 320x200 is marked even for an empty list, as a standard VGA mode that needs no VESA. The
    // cases go from a full list to sparse ones, so flags left over from an earlier pass would
    // show. 0x4101 must not match 0x101: the whole code counts.
    const Case cases[] = {
        {{0x100, 0x101, 0x103, 0x105, 0x107, 0x110, 0x113, 0x116, 0x119}, "111111|1111", true},
        {{0x101, 0x110}, "101000|1000", true},
        {{0x119}, "100000|0001", true},
        {{0x107, 0x103, 0x107}, "100101|0000", false},  // twice in the list is harmless
        {{0x102, 0x111, 0x4101}, "100000|0000", false}, // none of the nine
        {{}, "100000|0000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detected);
        offer(c.modes);
        detect_video_modes(false);
        EXPECT_EQ(detected(), c.detected);
        EXPECT_EQ(usable(), c.detected);
        EXPECT_EQ(any_hicolor, c.any_hicolor);
        EXPECT_FALSE(video.graphics);
    }
}

TEST_F(VideoModesTest, VerboseDetectionListsTheDetectedModesThenWaitsForAKey)
{
    REQUIRE_DOS_CONSOLE();
    struct Case {
        std::vector<uint16_t> modes;
        std::string listing;
    };
    const std::string head = "VESA version: 2.0\nProd: Vimbral virtual VGA\n";
    // The first list is offered in descending order to show that the output follows the table,
    // with the 256-colour modes first, and not the adapter.
    const Case cases[] = {
        {{0x119, 0x110, 0x107, 0x101},
         head + "640x480x256\n1280x1024x265\n640x480x32k\n"
                "1280x1024x32k\n"},
        {{0x100, 0x101, 0x103, 0x105, 0x107, 0x110, 0x113, 0x116, 0x119},
         head + "640x400x256\n640x480x256\n800x600x256\n1024x768x256\n1280x1024x265\n"
                "640x480x32k\n800x600x32k\n1024x768x32k\n1280x1024x32k\n"},
        {{0x102}, head},
    };
    for (const Case& c : cases) {
        offer(c.modes);
        headless_take_stdout();
        // The key is queued before the call that waits for it; the empty keyboard afterwards shows
        // that it was read.
        headless_keys({' '});
        detect_video_modes(true);
        EXPECT_EQ(headless_take_stdout(), c.listing);
        EXPECT_TRUE(keyboard_empty());
    }
}

TEST_F(VideoModesTest, NoVesaEndsTheProgram)
{
    REQUIRE_DOS_CONSOLE();
    VideoConfig config;
    config.vesa_present = false;
    video_configure(config);
    try {
        detect_video_modes(false);
        // Reached only if the call returns. The program's end arrives here as a HeadlessExit
        // exception that carries the exit code.
        FAIL() << "detection went on without VESA";
    } catch (const HeadlessExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_NE(headless_take_stdout().find("VESA extension not found!\n"), std::string::npos);
}

TEST_F(VideoModesTest, RefusedModeEndsTheProgram)
{
    REQUIRE_DOS_CONSOLE();
    offer({0x101, 0x105}, {0x105});
    detect_video_modes(false);
    EXPECT_TRUE(mode_table.modes_256[4].detected);
    // Entering graphics first gives the last check its meaning: the failed switch has to leave
    // graphics mode again before the program ends.
    set_video_mode(0x101);
    try {
        set_video_mode(0x105);
        FAIL() << "a refused mode was taken as set";
    } catch (const HeadlessExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_NE(headless_take_stdout().find("Video mode non supported\n"), std::string::npos);
    EXPECT_FALSE(video.graphics);
}

TEST_F(VideoModesTest, ModeOptionsGateBothListsOfTheirSize)
{
    struct Case {
        SetupOptions options;
        std::string usable;
    };
    // The first option clears entry 3 and HiColor entry 1, both 800x600. The flags are worked out
    // anew from the detected ones, as a size switched off in one case is usable again in the next.
    // With all three off, the entries without a gate remain.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, "111111|1111"}, {{0, 1, 1, 0, 0, 0, 0}, "111011|1011"},
        {{1, 0, 1, 0, 0, 0, 0}, "111101|1101"}, {{1, 1, 0, 0, 0, 0, 0}, "111110|1110"},
        {{0, 0, 0, 2, 1, 1, 1}, "111000|1000"},
    };
    detect_video_modes(false);
    for (const Case& c : cases) {
        setup = c.options;
        apply_mode_options();
        EXPECT_EQ(usable(), c.usable);
    }
    // Gates never make an undetected mode usable.
    offer({0x101, 0x113});
    detect_video_modes(false);
    setup = SetupOptions{1, 1, 1, 0, 0, 0, 0};
    apply_mode_options();
    EXPECT_EQ(usable(), "101000|0100");
}

TEST_F(VideoModesTest, DisplayModeFallsToTheNearestUsableEntry)
{
    struct Case {
        uint8_t group_type, stored;
        std::string usable;
        uint8_t fitted;
    };
    // Color groups index the HiColor list, dithered and gray ones the 256-colour list. The search
    // goes down from the stored entry and turns to those above only when that finds nothing: 4
    // with "111100" gives 3, while 0 with "0011" gives 2.
    const Case cases[] = {
        {GROUP_DITHERED, 4, "111111|1111", 4}, {GROUP_DITHERED, 4, "111100|1111", 3},
        {GROUP_DITHERED, 4, "110000|1111", 1}, {GROUP_GRAY, 5, "100000|1111", 0},
        {GROUP_GRAY, 9, "111000|0000", 2}, // past the list: from its top down
        {GROUP_COLOR, 3, "100000|1100", 1},    {GROUP_COLOR, 0, "111111|1000", 0},
        {GROUP_COLOR, 0, "111111|0011", 2}, // none at or below: smallest above
        {GROUP_COLOR, 2, "111111|0000", 2}, // none at all: left as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usable + " from " + std::to_string(c.stored));
        group.header.group_type = c.group_type;
        group.header.display_mode = c.stored;
        set_usable(c.usable);
        fit_display_mode();
        EXPECT_EQ(group.header.display_mode, c.fitted);
    }
}

TEST_F(VideoModesTest, ApplyingOptionsFitsTheOpenGroup)
{
    detect_video_modes(false);
    group.is_open = true;
    group.header.group_type = GROUP_DITHERED;
    group.header.display_mode = 4;
    // Entry 4 is 1024x768, so without that size the stored mode drops to entry 3, 800x600, with no
    // separate call to fit_display_mode.
    setup.use_1024x768 = 0;
    apply_mode_options();
    EXPECT_EQ(group.header.display_mode, 3);
}

TEST_F(VideoModesTest, PictureModeIsTheSmallestThatHoldsThePicture)
{
    struct Case {
        int16_t width, height;
        bool allow_hicolor;
        std::string usable;
        uint16_t mode;
        bool hicolor;
    };
    const std::string all = "111111|1111";
    // A mode of 0 stands for BIOS mode 13h. 321x200 expects 640x480 while that is usable, and
    // 640x400 only without it. With HiColor allowed, 800x601 asks for the 1024x768 entry; when
    // that is off, the 256-colour mode of the same size is taken, not the larger HiColor one. A
    // picture too large for the usable modes gets the largest of them, as 1200x900 does with
    // 640x480.
    const Case cases[] = {
        {320, 200, false, all, 0, false},
        {321, 200, false, all, 0x101, false},
        {321, 200, false, "110000|0000", 0x100, false},
        {320, 201, false, "100000|0000", 0, false},
        {100, 100, true, all, 0x110, true},
        {100, 100, true, "111111|0111", 0, false},
        {640, 480, false, all, 0x101, false},
        {641, 480, false, all, 0x103, false},
        {641, 480, true, all, 0x113, true},
        {800, 601, false, all, 0x105, false},
        {800, 601, true, "111111|1101", 0x105, false},
        {1025, 768, true, all, 0x119, true},
        {1024, 769, false, all, 0x107, false},
        {1200, 900, false, "111000|1000", 0x101, false},
        {1200, 900, true, "111000|1000", 0x110, true},
        {4000, 4000, false, "100000|0000", 0, false},
        {-5, -5, false, all, 0, false}, // signed compare: never "larger"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.usable);
        set_usable(c.usable);
        EXPECT_EQ(choose_picture_mode(c.width, c.height, c.allow_hicolor), c.hicolor);
        EXPECT_EQ(c.mode ? video.vesa_mode : video.bios_mode, c.mode ? c.mode : 0x13);
    }
}

TEST_F(VideoModesTest, ModeSetPreparesTheScreenAndLeavesTextMode)
{
    struct Case {
        uint16_t code, width, height;
    };
    const Case cases[] = {
        {1, 320, 200},       {0x100, 640, 400},   {0x101, 640, 480},  {0x110, 640, 480},
        {0x103, 800, 600},   {0x113, 800, 600},   {0x105, 1024, 768}, {0x116, 1024, 768},
        {0x107, 1280, 1024}, {0x119, 1280, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Raised again in each pass so that every mode set has something to clear.
        text_screen.text_mode_active = true;
        set_video_mode(c.code);
        EXPECT_FALSE(text_screen.text_mode_active);
        EXPECT_TRUE(video.graphics);
        EXPECT_EQ(screen_width, c.width);
        EXPECT_EQ(screen_height, c.height);
        EXPECT_EQ(frame_buffer.window_seg, 0xA000);
        // Mode 13h starts with its window known to be at 0. A VESA mode starts with NO_WINDOW, so
        // that the first pixel is not taken to lie in the current granule and the window gets
        // positioned.
        EXPECT_EQ(frame_buffer.window_base, c.code == 1 ? 0u : NO_WINDOW);
    }
}

TEST_F(VideoModesTest, FrameBufferFollowsTheGranularity)
{
    for (uint32_t kb : {64u, 4u}) {
        VideoConfig config;
        config.granularity_kb = kb;
        video_configure(config);
        set_video_mode(0x105);
        // 64 KB gives mask 0xFFFF and shift 16, 4 KB gives 0xFFF and 12. The mask keeps the offset
        // within a granule and the shift yields the granule's number.
        EXPECT_EQ(frame_buffer.window_mask, kb * 1024 - 1);
        EXPECT_EQ(frame_buffer.window_base_mask, ~(kb * 1024 - 1));
        EXPECT_EQ(frame_buffer.window_shift, kb == 64 ? 16 : 12);
        // Mode 13h takes the 64 KB values whatever the granularity, so its whole screen lies in
        // one window.
        set_video_mode(1);
        EXPECT_EQ(frame_buffer.window_mask, 0xFFFFu);
        EXPECT_EQ(frame_buffer.window_shift, 16);
    }
}

TEST_F(VideoModesTest, GreyPaletteCarriesTheGroupColours)
{
    group.box_color[0] = 0xFF, group.box_color[1] = 0x80, group.box_color[2] = 0x07;
    group.text_color[0] = 0x10, group.text_color[1] = 0x20, group.text_color[2] = 0xFC;
    set_grey_mode(0x101);
    for (int i = 0; i < 256; ++i) {
        // These two entries carry the group's box and text colours instead of a grey, and are
        // checked apart below. Their 8-bit levels lose two bits: 0x80 becomes 32 and 0x07 becomes
        // 1.
        if (i == 5 || i == 9) {
            continue;
        }
        ASSERT_EQ(video.dac[i][0], i / 4) << i;
        ASSERT_EQ(video.dac[i][1], i / 4) << i;
        ASSERT_EQ(video.dac[i][2], i / 4) << i;
    }
    EXPECT_EQ(video.dac[5][0], 63);
    EXPECT_EQ(video.dac[5][1], 32);
    EXPECT_EQ(video.dac[5][2], 1);
    EXPECT_EQ(video.dac[9][0], 4);
    EXPECT_EQ(video.dac[9][1], 8);
    EXPECT_EQ(video.dac[9][2], 63);
}

TEST_F(VideoModesTest, Rgb332PaletteBorrowsLowBitsFromTheFieldAbove)
{
    set_rgb332_mode(1);
    for (int r = 0; r < 8; ++r) {
        for (int g = 0; g < 8; ++g) {
            for (int b = 0; b < 4; ++b) {
                int i = 32 * r + 4 * g + b;
                // 9 * r is the three red bits written twice, so 7 reaches the full 63. Green fills
                // its low bits with r, and blue with r and the top bit of g: index 224, the
                // strongest red, gives 63, 7, 14, and index 255 gives 63 for all three.
                ASSERT_EQ(video.dac[i][0], 9 * r) << i;
                ASSERT_EQ(video.dac[i][1], 8 * g + r) << i;
                ASSERT_EQ(video.dac[i][2], 16 * b + 2 * r + (g >> 2)) << i;
            }
        }
    }
    EXPECT_EQ(video.bios_mode, 0x13);
}

TEST_F(VideoModesTest, PictureTableIsLoadedAsItStands)
{
    set_video_mode(0x100);
    uint8_t table[768];
    for (int i = 0; i < 768; ++i) {
        // Stays below 64, the range of a DAC level, because the table is loaded without a shift.
        // Without the i / 3 term the bytes would repeat every 64. Byte 3, the red of entry 1, is
        // 22.
        table[i] = uint8_t((i * 7 + i / 3) % 64);
    }
    load_palette(table);
    for (int i = 0; i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(video.dac[i][k], table[i * 3 + k]) << i << " " << k;
        }
    }
}
