// ESC while a library decodes a whole picture for a MIV: the making on the
// main thread and the workers of "Add to group" stop without waiting for
// the library (its decodings are held from beginning here, so a stop that
// waited for them would never come back), and what they leave ends later.
#include "host/headless.h"
#include "miv/group_miv.h"
#include "miv/making_ahead.h"
#include "miv/miv_fixture.h"
#include "platform/keyboard.h"
#include "readers/decode_aside.h"
#include "support/picture_tools.h"
#include "textui/keys.h"
#include "textui/quiet_port.h"
#include <string>
#include <vector>

namespace {

constexpr int WORKERS = 8;

class WholeDecodeEscTest : public MivFileTest {
  protected:
    void SetUp() override
    {
        MivFileTest::SetUp();
        group.header.group_type = GROUP_COLOR;
    }
    void TearDown() override
    {
        hold_decodes_aside(false);
        set_making_workers(0);
        MivFileTest::TearDown();
    }
};

// An owner that presses ESC once a worker is in a library's decoding.
int esc_once_one_decodes(void*)
{
    return decodes_aside() > 0 ? KEY_ESC : 0;
}

TEST_F(WholeDecodeEscTest, EscOnTheMainThreadStopsTheMakingWhileTheLibraryDecodes)
{
    REQUIRE_TOOLS("convert", "heif-enc");
    write_file("W.HEI", make_with_tools("convert -seed 1 -size 120x90 plasma:fractal i.png && "
                                        "heif-enc -q 80 i.png -o o.heic",
                                        "o.heic"));
    hold_decodes_aside(true);
    headless_key(KEY_ESC);
    EXPECT_EQ(make_miv_for_group("W.HEI", PIC_KIND_HEIF), 0);
    EXPECT_EQ(main_reading.error.end, READ_STOPPED);
    EXPECT_EQ(decodes_aside(), 1);
    EXPECT_TRUE(keyboard_empty());
    hold_decodes_aside(false);
    finish_decodes_aside();
    EXPECT_EQ(make_miv_for_group("W.HEI", PIC_KIND_HEIF), 1) << "made again once let go";
}

TEST_F(WholeDecodeEscTest, EscStopsTheWorkersWhileTheLibraryDecodesTheirPictures)
{
    REQUIRE_TOOLS("convert");
    std::vector<AheadPicture> pictures;
    for (int i = 0; i < WORKERS; ++i) {
        AheadPicture p{};
        snprintf(p.name, sizeof p.name, "I%d.PNG", i);
        p.kind = PIC_KIND_PNG;
        write_file(p.name, make_with_tools("convert -seed " + std::to_string(i) +
                                               " -size 120x90 plasma:fractal -interlace PNG "
                                               "PNG24:o.png",
                                           "o.png"));
        pictures.push_back(p);
    }
    set_making_workers(WORKERS);
    hold_decodes_aside(true);
    QuietPort quiet;
    start_quiet_port(quiet, nullptr);
    UiPort owner = quiet.port;
    owner.take_key = esc_once_one_decodes;
    {
        MakingAhead ahead(pictures.data(), WORKERS, group_making_request("", 0), owner);
        EXPECT_EQ(take_made_ahead(ahead, 0), AHEAD_STOPPED);
        stop_making_ahead(ahead);
    }
    EXPECT_GT(decodes_aside(), 0) << "the workers stopped, their decodings go on";
    hold_decodes_aside(false);
    finish_decodes_aside();
    EXPECT_EQ(decodes_aside(), 0);
}

} // namespace
