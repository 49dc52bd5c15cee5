// The names on the disk behind 8.3 aliases: on the bottom line while the
// cursor is on an aliased entry, and in the PIC information box.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/panel_codes.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "textui/keys.h"
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using PicRealNameTest = PicPanelTest;

const std::string LONG_NAME = "Screenshot from 2024-06-01 12-34-56 of the whole desktop.gif";

// The right part of the bottom line, columns 37 to 78.
std::string status_of(const Screen& screen)
{
    return screen.rect(37, 24, 42, 1);
}

std::string frame_line(size_t n)
{
    std::string line;
    for (size_t i = 0; i < n; ++i) {
        line += "═";
    }
    return line;
}

// Right-aligned with a space each side, the frame line before it.
std::string status_line(const std::string& name)
{
    EXPECT_LE(name.size(), 40u);
    return frame_line(40 - std::min<size_t>(name.size(), 40)) + " " + name + " ";
}

TEST_F(PicRealNameTest, TheBottomLineShowsTheRealNameUnderTheCursor)
{
    make_dir("Holiday Photos");
    write_file("photo.gif", make_gif(80, 60));
    write_file("IMG_20240601_123456.gif", make_gif(80, 60));
    write_file(LONG_NAME, make_gif(80, 60));
    draw_pic_panel();
    ASSERT_EQ(names(),
              (std::vector<std::string>{"HOLIDA~1", "img_20~1.gif", "photo.gif", "screen~1.gif"}));
    keep_screens(screens, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_TAB});
    EXPECT_EQ(run_pic_panel(), PANEL_MIV);
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_EQ(status_of(screens[0]), status_line("Holiday Photos"));
    EXPECT_EQ(status_of(screens[1]), status_line("IMG_20240601_123456.gif"));
    EXPECT_EQ(status_of(screens[2]), frame_line(42)) << "photo.gif is its own name";
    // Cut in the middle to the 40 columns: its start and its end are seen.
    EXPECT_EQ(status_of(screens[3]), status_line("Screenshot from 20...e whole desktop.gif"));
    EXPECT_EQ(headless_text(37, 24, 42, 1), frame_line(42)) << "the panel left";
}

// F3 on an alias: the box grows to the real name on a row of its own, up to
// the screen's width (a longer one cut in its middle); a PIC under its own
// name has the box of 21 x 6 as ever.
TEST_F(PicRealNameTest, InfoOnAnAliasShowsItsRealNameToo)
{
    const std::string very_long = std::string(90, 'x') + ".gif";
    struct Case {
        std::string file;
        std::string listed;
        int x, width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"photo.gif",
         "photo.gif",
         29,
         21,
         {"Name      photo.gif", "Width            80", "Height           60",
          "Colors            4"}},
        {"IMG_20240601_123456.gif",
         "img_20~1.gif",
         27,
         25,
         {"Name       img_20~1.gif", "IMG_20240601_123456.gif", "Width                80",
          "Height               60", "Colors                4"}},
        {very_long,
         "xxxxxx~1.gif",
         1,
         78,
         {"Name" + std::string(60, ' ') + "xxxxxx~1.gif",
          std::string(36, 'x') + "..." + std::string(33, 'x') + ".gif",
          "Width" + std::string(69, ' ') + "80", "Height" + std::string(68, ' ') + "60",
          "Colors" + std::string(69, ' ') + "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        write_file(c.file, make_gif(80, 60));
        draw_pic_panel();
        ASSERT_EQ(names(), std::vector<std::string>{c.listed});
        screens.clear();
        keep_screens(screens, {KEY_ESC});
        press(KEY_F3);
        ASSERT_EQ(screens.size(), 1u);
        int height = int(c.rows.size()) + 2;
        int y = (25 - height) / 2;
        std::string top = screens[0].rect(c.x, y, c.width, 1);
        EXPECT_NE(top.find("PIC information"), std::string::npos) << top;
        EXPECT_EQ(top.rfind("┌", 0), 0u) << top;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(screens[0].rect(c.x + 1, y + 1 + int(r), c.width - 2, 1), c.rows[r]);
        }
        EXPECT_EQ(screens[0].rect(c.x, y + height - 1, 1, 1), "└");
    }
}

} // namespace
