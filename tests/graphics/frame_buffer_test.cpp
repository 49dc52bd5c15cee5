/*
 * Checks pixel access through the adapter's movable windows against the flat memory in video.vram,
 * with window_moves counting the switches. A put or get at a position also sets the place from
 * which the put_next and get_next calls carry on, across row ends too. Writes use window_pos[0]
 * and reads window_pos[1], so a test places the window it measures before it takes the count.
 */
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/video.h"
#include "support/machine.h"

class FrameBufferTest : public MachineTest {
  protected:
    // Call this before set_video_mode, because the frame buffer derives its masks and shift from
    // the granularity when a mode is set.
    void use_granularity(uint32_t kb)
    {
        VideoConfig config;
        config.granularity_kb = kb;
        video_configure(config);
    }
};

TEST_F(FrameBufferTest, RowAcrossAGranuleEdgeIsDrawnWhole)
{
    struct Case {
        uint32_t granularity_kb;
        uint16_t granule_before, granule_after;
    };
    // Row 102 of 640 starts at 65280: 256 pixels in one 64 KB granule, the
    // rest in the next. With 4 KB granules it runs from granule 15 into 16.
    const Case cases[] = {{64, 0, 1}, {4, 15, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.granularity_kb);
        use_granularity(c.granularity_kb);
        set_video_mode(0x101);
        // Row 101 starts at 64640, in the earlier granule for both sizes. This write and read park
        // both windows there, so that drawing row 102 and reading it back each cost exactly one
        // move.
        put_pixel8(0, 101, 0);
        get_pixel8(0, 101);
        EXPECT_EQ(video.window_pos[0], c.granule_before);
        uint32_t moves = video.window_moves;
        put_pixel8(0, 102, 1);
        for (int x = 1; x < 640; ++x) {
            put_next8(uint16_t(x & 0xFF));
        }
        EXPECT_EQ(video.window_moves - moves, 1u);
        EXPECT_EQ(video.window_pos[0], c.granule_after);
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(video.vram[102 * 640 + x], x == 0 ? 1 : x & 0xFF) << x;
        }
        EXPECT_EQ(video.vram[102 * 640 - 1], 0);
        EXPECT_EQ(video.vram[size_t(103) * 640], 0);

        moves = video.window_moves;
        EXPECT_EQ(get_pixel8(0, 102), 1);
        for (int x = 1; x < 640; ++x) {
            ASSERT_EQ(get_next8(), x & 0xFF) << x;
        }
        EXPECT_EQ(video.window_moves - moves, 1u);
        EXPECT_EQ(video.window_pos[1], c.granule_after);
    }
}

TEST_F(FrameBufferTest, PixelsInTheShownGranuleDoNotMoveTheWindow)
{
    set_video_mode(0x101);
    put_pixel8(10, 10, 1);
    uint32_t moves = video.window_moves;
    put_pixel8(20, 20, 2);
    // Byte 101 * 640 + 639 = 65279 is still within the first 64 KB; the last pixel, byte 307199,
    // lies in the fifth.
    put_pixel8(639, 101, 3);
    EXPECT_EQ(video.window_moves, moves);
    put_pixel8(639, 479, 4);
    EXPECT_EQ(video.window_moves, moves + 1);
    EXPECT_EQ(video.vram[479 * 640 + 639], 4);
}

// Reads go through window B, which writes never moved.
TEST_F(FrameBufferTest, ReadAfterWritesInAnotherGranuleSeesTheWrittenPixel)
{
    set_video_mode(0x101);
    // Leaves the read window at the start of memory, so the later read at byte 256005 has to move
    // it, although the write window is already there.
    get_pixel8(0, 0);
    put_pixel8(5, 400, 0x77);
    EXPECT_EQ(get_pixel8(5, 400), 0x77);
    EXPECT_EQ(get_pixel8(0, 0), 0);
}

TEST_F(FrameBufferTest, SixteenBitPixelsAreLittleEndianWordsInRowOrder)
{
    use_granularity(4);
    set_video_mode(0x110);
    put_pixel16(638, 50, 0x1234);
    put_next16(0x7FFF); // last pixel of row 50
    put_next16(0x0421); // first of row 51
    // This is byte 65276. Row 51 starts at 65280, directly after the two words that end row 50.
    uint32_t at = (50 * 640 + 638) * 2;
    EXPECT_EQ(video.vram[at], 0x34);
    EXPECT_EQ(video.vram[at + 1], 0x12);
    EXPECT_EQ(video.vram[at + 2] | video.vram[at + 3] << 8, 0x7FFF);
    EXPECT_EQ(headless_pixel(0, 51), 0x0421);
    EXPECT_EQ(get_pixel16(638, 50), 0x1234);
    EXPECT_EQ(get_next16(), 0x7FFF);
    EXPECT_EQ(get_next16(), 0x0421);
}

TEST_F(FrameBufferTest, FillBoxCoversExactlyItsRectangle)
{
    set_video_mode(0x100);
    fill_box8(630, 100, 10, 3, 9);
    for (int y = 99; y <= 103; ++y) {
        for (int x = 625; x < 640; ++x) {
            bool inside = y >= 100 && y < 103 && x >= 630;
            ASSERT_EQ(video.vram[y * 640 + x], inside ? 9 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(video.vram[size_t(103) * 640], 0); // no run-on into the next row
    // A zero width or height must draw nothing, which a loop testing its count only at the end
    // would get wrong.
    fill_box8(0, 0, 0, 5, 9);
    fill_box8(0, 0, 5, 0, 9);
    EXPECT_EQ(video.vram[0], 0);

    set_video_mode(0x113);
    fill_box16(1, 1, 2, 2, 0x7C00);
    EXPECT_EQ(get_pixel16(1, 1), 0x7C00);
    EXPECT_EQ(get_pixel16(2, 2), 0x7C00);
    EXPECT_EQ(get_pixel16(3, 2), 0);
    EXPECT_EQ(get_pixel16(1, 3), 0);
}

// The screen is 64000 bytes and fits one 64 KB window, so the total stays 0 from the mode set on,
// even when 4 KB granules would cut it into 16 pieces.
TEST_F(FrameBufferTest, ModeThirteenNeverMovesTheWindow)
{
    for (uint32_t kb : {64u, 4u}) {
        use_granularity(kb);
        set_video_mode(1);
        fill_box8(0, 0, 320, 200, 3);
        put_pixel8(319, 199, 4);
        get_pixel8(0, 0);
        for (int i = 0; i < 1000; ++i) {
            get_next8();
        }
        EXPECT_EQ(video.window_moves, 0u);
        EXPECT_EQ(headless_pixel(319, 199), 4);
        EXPECT_EQ(headless_pixel(0, 0), 3);
    }
}
