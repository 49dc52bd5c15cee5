// "Show PIC" one picture after another: Space and PgDn show the next PIC of
// the list, Backspace and PgUp the one before, directories passed over;
// another key returns with the cursor on the PIC shown last.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/video.h"
#include "readers/picture.h"
#include "support/jpeg_writer.h"
#include "support/picture_tools.h"
#include "textui/keys.h"
#include <string>
#include <vector>

namespace {

constexpr int KEY_SPACE = ' ';

class PicShowTest : public PicPanelTest {
  protected:
    // A listing of mixed kinds, each picture as wide as its tag says:
    // "..", two directories, a GIF, a JPEG, a PNG and a WebP.
    void write_listing()
    {
        make_dir("PICS/ALBUM");
        make_dir("PICS/MORE");
        write_file("PICS/a.gif", make_gif(100, 80));
        write_file("PICS/b.jpg", encode_jpeg(110, 80, 3, 90, false, [](int x, int, int c) {
                       return uint8_t(c == 0 ? x * 2 : 40);
                   }));
        write_file("PICS/c.png", make_with_tools("convert -size 120x80 xc:red o.png", "o.png"));
        write_file("PICS/d.webp", make_with_tools("convert -size 130x80 xc:blue i.png && "
                                                  "cwebp -quiet i.png -o o.webp",
                                                  "o.webp"));
        dos_set_current_host_dir(host("PICS").string());
        draw_pic_panel();
        ASSERT_EQ(names(), (std::vector<std::string>{"..", "ALBUM", "MORE", "a.gif", "b.jpg",
                                                     "c.png", "d~1.web"}));
    }
};

TEST_F(PicShowTest, StepsThroughTheListAndComesBackOnThePicShownLast)
{
    REQUIRE_TOOLS("convert", "cwebp");
    ASSERT_NO_FATAL_FAILURE(write_listing());
    struct Case {
        const char* what;
        int from;                     // the cursor before Enter
        std::vector<int> typed_first; // waiting before the showing starts
        std::vector<int> keys;        // one at each wait for a key
        std::vector<int> widths;      // of the picture shown at each wait
        int cursor;                   // after
    };
    const Case cases[] = {
        {"on and back, nothing at the ends",
         3,
         {},
         {KEY_BACKSPACE, KEY_SPACE, KEY_PGDN, KEY_PGDN, KEY_SPACE, KEY_PGDN, KEY_PGUP,
          KEY_BACKSPACE, 'x'},
         {100, 100, 110, 120, 130, 130, 130, 120, 110},
         4},
        {"a step while drawing goes on at once",
         6,
         {KEY_PGUP, KEY_PGUP, KEY_PGUP},
         {KEY_ESC},
         {100},
         3},
        {"any other key returns", 5, {}, {KEY_ENTER}, {120}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move_to(c.from);
        std::vector<int> widths;
        size_t wait = 0;
        headless_on_wait([&] {
            EXPECT_TRUE(video.graphics) << "wait " << wait;
            widths.push_back(picture_info.width);
            headless_key(wait < c.keys.size() ? c.keys[wait] : KEY_ESC);
            ++wait;
        });
        for (int k : c.typed_first) {
            headless_key(k);
        }
        press(KEY_ENTER);
        headless_on_wait(nullptr);
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(pic_list.cursor, c.cursor);
        EXPECT_FALSE(video.graphics);
    }
}

} // namespace
