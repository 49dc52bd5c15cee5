/*
 * Exercises the text side of the emulated video BIOS, along with its state block and colour
 * registers. Text goes in through BIOS calls or straight into the cells at TEXT_SCREEN_SEG, where
 * each cell is a character byte followed by an attribute byte, and comes back from that memory or
 * through the headless host. Several tests note video.changes before a call and compare it
 * afterwards, since that counter has to rise when the display state changes.
 */
#include "host/headless.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "support/machine.h"
#include <string>

using VideoTextTest = MachineTest;

namespace {

void teletype(const std::string& text)
{
    for (char c : text) {
        bios_teletype(c);
    }
}

// On a blank row find_last_not_of gives npos, which wraps to 0 when 1 is added, so the result is
// an empty string.
std::string trimmed_row(int row)
{
    std::string text = headless_row(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

} // namespace

TEST_F(VideoTextTest, ModeThreeClearsTheCellsAndReportsItsGeometry)
{
    far_ptr(TEXT_SCREEN_SEG)[0] = 'X';
    // Byte 3999 is the attribute of the last of the 2000 cells, so clearing has to reach the end.
    far_ptr(TEXT_SCREEN_SEG)[3999] = 0x1F;
    uint32_t changes = video.changes;
    bios_set_mode(3);
    EXPECT_GT(video.changes, changes);
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(video.width, 80);
    EXPECT_EQ(video.height, 25);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(far_ptr(TEXT_SCREEN_SEG)[size_t(i) * 2], ' ') << i;
        ASSERT_EQ(far_ptr(TEXT_SCREEN_SEG)[i * 2 + 1], 0x07) << i;
    }
    uint8_t state[64];
    bios_get_state(state);
    EXPECT_EQ(state[0x04], 3);
    EXPECT_EQ(state[0x05] | state[0x06] << 8, 80);
    EXPECT_EQ(state[0x22], 25);
}

TEST_F(VideoTextTest, StateFollowsModeThirteen)
{
    bios_set_mode(0x13);
    uint8_t state[64];
    bios_get_state(state);
    EXPECT_EQ(state[0x04], 0x13);
    EXPECT_TRUE(video.graphics);
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 200);
    EXPECT_EQ(video.bits, 8);
}

TEST_F(VideoTextTest, CursorShapeAndPositionAreKept)
{
    uint32_t changes = video.changes;
    bios_set_cursor_shape(0x2000);
    bios_set_cursor_pos(24, 79);
    EXPECT_EQ(video.cursor_shape, 0x2000);
    EXPECT_EQ(video.cursor_row, 24);
    EXPECT_EQ(video.cursor_col, 79);
    EXPECT_GE(video.changes, changes + 2);
}

TEST_F(VideoTextTest, TeletypeWritesAtTheCursorAndKeepsTheAttribute)
{
    bios_set_mode(3);
    // Row 2, column 5 is cell 165, at byte 330; index 1 is its attribute.
    far_ptr(TEXT_SCREEN_SEG, (2 * 80 + 5) * 2)[1] = 0x1E;
    bios_set_cursor_pos(2, 5);
    // The backspace only moves the cursor, so X replaces d and the cursor ends at column 2.
    teletype("ab\r\ncd\bX");
    EXPECT_EQ(trimmed_row(2), "     ab");
    EXPECT_EQ(trimmed_row(3), "cX");
    EXPECT_EQ(headless_attr(5, 2), 0x1E);
    EXPECT_EQ(headless_attr(6, 2), 0x07);
    EXPECT_EQ(video.cursor_row, 3);
    EXPECT_EQ(video.cursor_col, 2);
}

TEST_F(VideoTextTest, TeletypeWrapsAtTheRowEndAndScrollsAtTheBottom)
{
    bios_set_mode(3);
    teletype("top\r\n");
    bios_set_cursor_pos(24, 78);
    // x and y fill columns 78 and 79, and z wraps past the bottom row, which scrolls the screen
    // and moves "xy" up to row 23.
    teletype("xyz");
    EXPECT_EQ(trimmed_row(23), std::string(78, ' ') + "xy");
    EXPECT_EQ(trimmed_row(24), "z");
    EXPECT_EQ(trimmed_row(0), ""); // "top" scrolled away
    EXPECT_EQ(video.cursor_row, 24);
    EXPECT_EQ(video.cursor_col, 1);
    teletype("\n");
    EXPECT_EQ(trimmed_row(23), "z");
    EXPECT_EQ(headless_attr(0, 24), 0x07);
}

TEST_F(VideoTextTest, TeletypeShowsNothingInGraphics)
{
    bios_set_mode(0x13);
    uint32_t changes = video.changes;
    teletype("hello\r\n");
    EXPECT_EQ(video.changes, changes);
    EXPECT_EQ(video.cursor_row, 0);
    EXPECT_EQ(video.cursor_col, 0);
}

TEST_F(VideoTextTest, TextScreenInUseSeesAnythingButBlanks)
{
    bios_set_mode(3);
    EXPECT_FALSE(text_screen_in_use());
    struct Case {
        uint8_t character, attr;
        bool in_use;
    };
    // A space or zero character on black counts as blank: 0x0F changes only a foreground that a
    // space does not show, while 0x17 has a visible background.
    const Case cases[] = {
        {' ', 0x07, false}, {0, 0x00, false},  {' ', 0x0F, false},
        {'A', 0x07, true},  {' ', 0x17, true}, {0xC4, 0x07, true},
    };
    for (const Case& c : cases) {
        bios_set_mode(3);
        // The last cell of the screen, so the check has to look at all of them.
        uint8_t* cell = far_ptr(TEXT_SCREEN_SEG, (24 * 80 + 79) * 2);
        cell[0] = c.character;
        cell[1] = c.attr;
        EXPECT_EQ(text_screen_in_use(), c.in_use) << int(c.character) << " " << int(c.attr);
    }
}

TEST_F(VideoTextTest, ConfigureSizesVideoMemoryAndResets)
{
    bios_set_mode(0x13);
    VideoConfig config;
    config.granularity_kb = 4;
    video_configure(config);
    EXPECT_EQ(video.vram.size(), VIDEO_MEMORY_SIZE);
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(video.bios_mode, 3);
    EXPECT_EQ(video.granularity, 4096u);
    EXPECT_EQ(video_config().granularity_kb, 4u);
    EXPECT_FALSE(text_screen_in_use());
    // Default colours: black first, bright white at 15.
    EXPECT_EQ(video.dac[0][0] | video.dac[0][1] | video.dac[0][2], 0);
    // The AND of the three levels is 63 only if each of them is 63.
    EXPECT_EQ(video.dac[15][0] & video.dac[15][1] & video.dac[15][2], 63);
}

TEST_F(VideoTextTest, DacBlockKeepsSixBitsAndBumpsChanges)
{
    uint8_t table[6] = {1, 2, 3, 0xFF, 64, 63};
    uint32_t changes = video.changes;
    // Fills the last two entries; the levels 0xFF and 64 come back as 63 and 0, their low six
    // bits.
    bios_set_dac_block(254, 2, table);
    EXPECT_GT(video.changes, changes);
    EXPECT_EQ(video.dac[254][0], 1);
    EXPECT_EQ(video.dac[254][2], 3);
    EXPECT_EQ(video.dac[255][0], 63);
    EXPECT_EQ(video.dac[255][1], 0);
    EXPECT_EQ(video.dac[255][2], 63);
}
