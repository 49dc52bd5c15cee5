// A making owned by another thread: its own reader, input buffer,
// resampling, pixels and header. It makes the MIV the main thread makes of
// the same picture and leaves every state of the main thread as it was.
#include "miv/dither.h"
#include "miv/miv_fixture.h"
#include "miv/miv_making.h"
#include "readers/gif.h"
#include "readers/jpeg.h"
#include "support/exif_segment.h"
#include "support/jpeg_writer.h"
#include <memory>
#include <string>
#include <thread>

namespace {

using OwnedMakingTest = MivFileTest;

// A colour photo stored a quarter turn round, to be turned upright.
std::string turned_jpeg(int width, int height)
{
    // The size given is the stored one: 160 x 120 with orientation 6 is a picture 120 wide and 160
    // high once upright.
    std::string jpeg = encode_jpeg(width, height, 3, 90, false, [](int x, int y, int c) {
        return uint8_t((x * 3 + y * 5 + c * 70) & 0xFF);
    });
    return with_app1(jpeg, exif_payload(6, false));
}

struct OwnedCase {
    const char* name;
    PicKind kind;
    GroupType type;
};

// make_miv_for_group's maker, on whatever making is current.
int make_for(const OwnedCase& c)
{
    // Dithering takes no arguments and works on the colour MIV just made, so it may follow only a
    // making that answered 1; any other result is passed on unchanged.
    if (c.type == GROUP_GRAY) {
        return make_grey_miv(c.name, c.kind);
    }
    int made = make_colour_miv(c.name, c.kind);
    if (made == 1 && c.type == GROUP_DITHERED) {
        dither_miv();
    }
    return made;
}

TEST_F(OwnedMakingTest, AMakingOnAnotherThreadTouchesNothingOfTheMainThread)
{
    write_file("i.gif", gif_file(150, 113, true));
    write_file("t.jpg", turned_jpeg(160, 120));
    group_size(72, 54);
    const OwnedCase cases[] = {
        {"I.GIF", PIC_KIND_GIF, GROUP_GRAY},
        {"I.GIF", PIC_KIND_GIF, GROUP_DITHERED},
        {"T.JPG", PIC_KIND_JPEG, GROUP_COLOR},
        {"T.JPG", PIC_KIND_JPEG, GROUP_DITHERED},
    };
    // Each case is made twice, first on the main thread for the expected MIV, then on a worker
    // while the main thread's states hold marks.
    for (const OwnedCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        std::memset(pixel_block, STALE, PIXEL_BLOCK_SIZE);
        current_header = MivHeader{};
        ASSERT_EQ(make_for(c), 1);
        // The copy is taken now because the main thread's block and header are overwritten with
        // marks next.
        Made here{1, current_header,
                  std::string(reinterpret_cast<char*>(pixel_block), PIXEL_BLOCK_SIZE)};

        // Marks in the main thread's states, which a making elsewhere must leave.
        std::memset(pixel_block, STALE, PIXEL_BLOCK_SIZE);
        current_header = MivHeader{};
        std::strcpy(picture_info.name, "MAIN.GIF");
        resample.x_step = 1;
        resample.source_row = 2;
        resample.out_index = 3;
        main_input.read_pos = 4;
        main_gif.lzw.next_free = 5;
        main_jpeg.jpeg_failed = true;
        int depth = window_depth();

        // The making belongs to the main thread's scope, so its header and pixels are still there
        // to compare after the worker has ended.
        auto making = std::make_unique<MivMaking>();
        int result = 0;
        PictureInfo seen{};
        std::thread worker([&] {
            // The makers are not told which making to use, so the worker must choose its own
            // before it calls them.
            use_making(*making);
            result = make_for(c);
            // picture_info has to be copied on the worker: read under the same name on the main
            // thread it still says MAIN.GIF, as checked below.
            seen = picture_info;
        });
        // Nothing the worker wrote may be read before the join, which ends it and makes its writes
        // visible here.
        worker.join();

        EXPECT_EQ(result, 1);
        EXPECT_STREQ(seen.name, c.name);
        EXPECT_EQ(int(making->header.image_width), int(here.header.image_width));
        EXPECT_EQ(int(making->header.image_height), int(here.header.image_height));
        EXPECT_EQ(int(making->header.pic_width), int(here.header.pic_width));
        EXPECT_EQ(int(making->header.pic_height), int(here.header.pic_height));
        // The whole block is compared, not just the MIV: the main thread's block began as 0xA5
        // bytes, so the bytes past the MIV must not depend on what lay there before.
        EXPECT_TRUE(std::string(reinterpret_cast<char*>(making->pixels), PIXEL_BLOCK_SIZE) ==
                    here.pixels);
        EXPECT_EQ(making->resample.work_row, nullptr);

        EXPECT_EQ(std::string(reinterpret_cast<char*>(pixel_block), PIXEL_BLOCK_SIZE),
                  std::string(PIXEL_BLOCK_SIZE, char(STALE)));
        EXPECT_EQ(int(current_header.image_width), 0);
        EXPECT_EQ(int(current_header.pic_width), 0);
        EXPECT_STREQ(picture_info.name, "MAIN.GIF");
        EXPECT_EQ(resample.x_step, 1u);
        EXPECT_EQ(resample.source_row, 2u);
        EXPECT_EQ(resample.out_index, 3);
        EXPECT_EQ(main_input.read_pos, 4);
        EXPECT_EQ(main_gif.lzw.next_free, 5);
        EXPECT_TRUE(main_jpeg.jpeg_failed);
        EXPECT_EQ(window_depth(), depth);
        EXPECT_EQ(current_resample, &resample) << "the worker's pointers are its own";
        // This mark must not carry over, as the next case starts with a making on the main thread.
        main_jpeg.jpeg_failed = false;
    }
}

} // namespace
