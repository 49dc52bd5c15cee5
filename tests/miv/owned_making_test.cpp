// A making that owns its state (reading, input buffer, resampling, pixels,
// header) and meets the user through the port it is given: on another
// thread it makes the MIV the main thread makes of the same picture, and
// leaves every state of the main thread as it was; a caller without a
// screen gets what would have been shown through its own port, and the
// same as a value.
#include "miv/group_miv.h"
#include "miv/miv_fixture.h"
#include "miv/miv_making.h"
#include "readers/gif.h"
#include "readers/jpeg.h"
#include "support/exif_segment.h"
#include "support/jpeg_writer.h"
#include "textui/quiet_port.h"
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
    for (const OwnedCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        group.header.group_type = c.type;
        std::memset(pixel_block, STALE, PIXEL_BLOCK_SIZE);
        current_header = MivHeader{};
        ASSERT_EQ(make_miv_for_group(c.name, c.kind), 1);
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

        auto making = std::make_unique<MivMaking>();
        MakingResult result{};
        QuietPort quiet;
        MakingRequest request = group_making_request(c.name, c.kind);
        std::thread worker([&] {
            start_quiet_port(quiet, nullptr);
            start_making(*making, quiet.port, 4, false);
            result = make_miv(*making, request);
        });
        worker.join();

        EXPECT_EQ(result.made, 1);
        EXPECT_EQ(result.error.end, READ_OK);
        EXPECT_FALSE(quiet.refused);
        EXPECT_STREQ(result.info.name, c.name);
        EXPECT_EQ(int(making->header.image_width), int(here.header.image_width));
        EXPECT_EQ(int(making->header.image_height), int(here.header.image_height));
        EXPECT_EQ(int(making->header.pic_width), int(here.header.pic_width));
        EXPECT_EQ(int(making->header.pic_height), int(here.header.pic_height));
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
        main_jpeg.jpeg_failed = false;
    }
}

// What a caller without the panels gives: a port that keeps what it is told
// and answers every question with its own choice.
struct KeptPort {
    UiPort port;
    std::vector<std::string> told;
    std::vector<std::string> asked;
    int answer;
};

KeptPort& kept(void* context)
{
    return *static_cast<KeptPort*>(context);
}

void keep_told(void* context, const char* message)
{
    kept(context).told.emplace_back(message);
}

int keep_asked(void* context, const char* question, const char*, int)
{
    kept(context).asked.emplace_back(question);
    return kept(context).answer;
}

int no_key(void*)
{
    return 0;
}

void no_window(void*, const char*, const char*) {}
void no_text(void*, const char*) {}
void no_percent(void*, int) {}
void no_close(void*) {}

TEST_F(OwnedMakingTest, ACallerWithItsOwnPortGetsWhatWouldHaveBeenShownAndTheSameAsAValue)
{
    write_file("wide.gif", gif_file(300, 100, false));
    write_file("tiny.gif", gif_file(40, 30, false));
    GroupHeader header{};
    header.group_type = GROUP_GRAY;
    header.miv_width = 72;
    header.miv_height = 54;
    struct Case {
        const char* name;
        int answer; // to "Keep aspect ratio"
        int made;
        ReadEnd end;
        const char* told;
        bool asked;
    };
    const Case cases[] = {
        {"WIDE.GIF", 1, 1, READ_OK, "", true},
        {"WIDE.GIF", 0, 0, READ_STOPPED, "", true}, // ESC at the question
        {"TINY.GIF", 1, 0, READ_FAILED, "Picture too small: TINY.GIF", false},
        {"NONE.GIF", 1, 0, READ_FAILED, "Cannot open GIF NONE.GIF", false},
    };
    std::string screen = headless_screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptPort port{};
        port.port = UiPort{&port,   keep_told,  keep_asked, no_key, no_window,
                           no_text, no_percent, no_close,   true};
        port.answer = c.answer;
        auto making = std::make_unique<MivMaking>();
        start_making(*making, port.port);
        MakingResult result = make_miv(*making, making_request(c.name, PIC_KIND_GIF, header, 2));
        EXPECT_EQ(result.made, c.made);
        EXPECT_EQ(result.error.end, c.end);
        EXPECT_STREQ(result.error.message, c.told);
        EXPECT_EQ(port.told.size(), c.told[0] ? 1u : 0u);
        if (c.told[0]) {
            EXPECT_EQ(port.told[0], c.told);
        }
        EXPECT_EQ(port.asked.size(), c.asked ? 1u : 0u);
        if (c.made) {
            // Its ratio kept, and made 1.2 times taller as a picture of 320 x 200 or less.
            EXPECT_EQ(int(making->header.image_width), 72);
            EXPECT_EQ(int(making->header.image_height), 28);
        }
        EXPECT_EQ(headless_screen(), screen);
    }
}

} // namespace
