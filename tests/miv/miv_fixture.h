// A machine with the text screen up, a PixelBlock full of stale bytes, an
// open group's MIV size and a prepared picture, so makings can be driven
// through begin_resample and the sinks without a picture file.
#pragma once
#include "host/headless.h"
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "platform/memory.h"
#include "readers/input_buffer.h"
#include "readers/picture.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/gif_encoder.h"
#include "support/machine.h"
#include "textui/dialog.h"
#include "textui/text_screen.h"
#include <cstring>
#include <functional>
#include <string>
#include <vector>

class MivTest : public MachineTest {
  protected:
    static constexpr uint8_t STALE = 0xA5;

    void SetUp() override
    {
        MachineTest::SetUp();
        start_text_ui();
        reset_dialogs();
        ASSERT_TRUE(alloc_pixel_block());
        std::memset(pixel_block, STALE, PIXEL_BLOCK_SIZE);
        current_header = MivHeader{};
        setup.keep_aspect = 0;
        picture(72, 54);
        group_size(72, 54);
        grey_palette();
    }

    void TearDown() override
    {
        release_work_areas(resample);
        MachineTest::TearDown();
    }

    static void picture(int width, int height)
    {
        std::strcpy(picture_info.name, "TEST.GIF");
        picture_info.width = uint16_t(width);
        picture_info.height = uint16_t(height);
    }

    static void group_size(int width, int height)
    {
        group.miv_width = uint16_t(width);
        group.miv_height = uint16_t(height);
    }

    // Index i is grey level i for i < 64 (all three channels equal).
    static void grey_palette()
    {
        for (int i = 0; i < 256; ++i) {
            for (int k = 0; k < 3; ++k) {
                picture_info.palette[i][k] = uint8_t(i & 63);
            }
        }
    }

    // The source pixel (x, y) as a palette index.
    using Source = std::function<uint8_t(int x, int y)>;

    // Feeds `rows` rows of the picture through the sink, then flushes as the
    // maker does; answers the last sink result. The window stays open.
    static int feed(bool colour, const Source& source, int rows)
    {
        std::vector<uint8_t> row(picture_info.width);
        int result = 1;
        for (int y = 0; y < rows && result == 1; ++y) {
            for (int x = 0; x < picture_info.width; ++x) {
                row[x] = source(x, y);
            }
            result = colour ? colour_row_sink(row.data(), uint16_t(row.size()))
                            : grey_row_sink(row.data(), uint16_t(row.size()));
        }
        flush_last_row(resample, colour);
        return result;
    }

    // A whole making of the prepared picture, window closed at the end.
    static int make(bool colour, const Source& source)
    {
        if (!begin_resample(colour)) {
            return 0;
        }
        int result = feed(colour, source, picture_info.height);
        close_dialog();
        release_work_areas(resample);
        return result;
    }

    // Whether bytes from..to - 1 of the PixelBlock are all `value`.
    static ::testing::AssertionResult block_bytes(int from, int to, uint8_t value)
    {
        for (int i = from; i < to; ++i) {
            if (pixel_block[i] != value) {
                return ::testing::AssertionFailure()
                       << "byte " << i << " is " << int(pixel_block[i]) << ", not " << int(value);
            }
        }
        return ::testing::AssertionSuccess();
    }

    static uint8_t grey_pixel(int x, int y) { return pixel_block[y * resample.out_width + x]; }
};

// Makings from picture files: the input buffer besides.
class MivFileTest : public MivTest {
  protected:
    void SetUp() override
    {
        MivTest::SetUp();
        ASSERT_EQ(alloc_input_buffer(), 1);
    }
    void TearDown() override
    {
        free_input_buffer();
        MivTest::TearDown();
    }

    // A GIF of 256 colours of test pixels, stored in order or interlaced.
    static std::string gif_file(int width, int height, bool interlaced)
    {
        GifPicture g;
        g.width = uint16_t(width);
        g.height = uint16_t(height);
        g.global_table = colour_table(256, 5);
        g.pixels = test_pixels(width, height, 256, width * 31 + height);
        g.interlaced = interlaced;
        if (interlaced) {
            g.pixels = interlaced_order(g.pixels, width, height);
        }
        return encode_gif(g);
    }

    struct Made {
        int result = 0;
        MivHeader header{};
        std::string pixels; // the whole PixelBlock
    };
    // make_grey_miv or make_colour_miv of a file on drive C:.
    static Made make_file(const char* name, PicKind kind, bool colour)
    {
        Made m;
        std::memset(pixel_block, STALE, PIXEL_BLOCK_SIZE);
        current_header = MivHeader{};
        m.result = colour ? make_colour_miv(name, kind) : make_grey_miv(name, kind);
        m.header = current_header;
        m.pixels.assign(reinterpret_cast<char*>(pixel_block), PIXEL_BLOCK_SIZE);
        return m;
    }
};
