// A picture whose library takes long to decode it whole (its decoding is
// held from beginning here): the screen shows that it is being read, and
// once the picture comes it is drawn exactly as it is without the wait; a
// key while it waits ends the showing at once.
#include "display/show_steps.h"
#include "display/viewer.h"
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/host.h"
#include "platform/video.h"
#include "readers/decode_aside.h"
#include "support/picture_tools.h"
#include "support/show_fixture.h"
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<uint16_t> NO_HICOLOR = {0x100, 0x101, 0x103};
const std::string PLASMA = "convert -seed 3 -size 96x72 plasma:fractal";

std::vector<uint16_t> frame()
{
    std::vector<uint16_t> pixels;
    for (int y = 0; y < video.height; ++y) {
        for (int x = 0; x < video.width; ++x) {
            pixels.push_back(headless_pixel(x, y));
        }
    }
    return pixels;
}

// The headless host with a watch on each look at the keyboard while the
// picture is awaited: once anything but the cleared screen is there (the
// sign), it is kept and the decoding let go.
Host watching;
const Host* plain = nullptr;
std::vector<uint16_t> while_waiting;
Clock::time_point give_up_at;

void watch_input(int timeout_ms)
{
    if (timeout_ms == 0 && while_waiting.empty() && video.graphics) {
        std::vector<uint16_t> now = frame();
        bool marked = false;
        for (uint16_t p : now) {
            marked = marked || p != 0;
        }
        if (marked || Clock::now() > give_up_at) {
            while_waiting = now;
            hold_decodes_aside(false);
        }
    }
    plain->wait_input(timeout_ms);
}

class WorkingSignTest : public ShowTest {
  protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        plain = &::host();
        watching = *plain;
        watching.wait_input = watch_input;
    }
    void TearDown() override
    {
        hold_decodes_aside(false);
        set_host(plain);
        ShowTest::TearDown();
    }
    // The screen when the key is awaited, the picture drawn.
    std::vector<uint16_t> shown(const char* name, PicKind kind)
    {
        std::vector<uint16_t> seen;
        on_waits([&](int) { seen = frame(); });
        EXPECT_EQ(show_picture(name, kind), 1);
        return seen;
    }
};

TEST_F(WorkingSignTest, SignWhileTheLibraryDecodesThenThePictureAsWithout)
{
    REQUIRE_TOOLS("convert", "heif-enc");
    struct Case {
        const char* what;
        const char* name;
        PicKind kind;
        std::string bytes;
        bool hicolor;
    };
    std::string heic =
        make_with_tools(PLASMA + " i.png && heif-enc -q 80 i.png -o o.heic", "o.heic");
    const Case cases[] = {
        {"HEIC in HiColor", "T.HEI", PIC_KIND_HEIF, heic, true},
        {"HEIC in 256 colours", "T.HEI", PIC_KIND_HEIF, heic, false},
        {"interlaced palette PNG", "T.PNG", PIC_KIND_PNG,
         make_with_tools(PLASMA + " -colors 60 -interlace PNG PNG8:o.png", "o.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        write_file(c.name, c.bytes);
        offer(c.hicolor ? VideoConfig{}.modes : NO_HICOLOR);
        std::vector<uint16_t> without = shown(c.name, c.kind);

        set_host(&watching);
        while_waiting.clear();
        give_up_at = Clock::now() + std::chrono::seconds(10);
        hold_decodes_aside(true);
        std::vector<uint16_t> with = shown(c.name, c.kind);
        set_host(plain);
        hold_decodes_aside(false);

        ASSERT_FALSE(while_waiting.empty());
        int marked = 0;
        for (uint16_t p : while_waiting) {
            marked += p != 0;
        }
        EXPECT_GT(marked, 0) << "a sign while the picture is awaited";
        EXPECT_TRUE(with == without) << "the picture drawn as without the wait";
    }
}

TEST_F(WorkingSignTest, KeyWhileTheLibraryDecodesEndsTheShowing)
{
    REQUIRE_TOOLS("convert", "avifenc");
    write_file("T.AVF", make_with_tools(PLASMA + " i.png && avifenc -s 10 i.png o.avif", "o.avif"));
    hold_decodes_aside(true);
    on_waits([](int) {});
    headless_key('x');
    EXPECT_EQ(show_picture("T.AVF", PIC_KIND_HEIF), 1);
    EXPECT_EQ(waits, 0) << "no key is awaited after the one that ended it";
    EXPECT_EQ(showing_end_key(), 'x');
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(decodes_aside(), 1);
}

} // namespace
