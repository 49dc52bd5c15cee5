// "Info": the PIC information box of GIF and JPEG pictures.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "textui/keys.h"

namespace {

using PicInfoTest = PicPanelTest;

// The box is 21 x 6 at 29, 9: four rows of 19 columns inside.
TEST_F(PicInfoTest, BoxShowsNameSizeAndColours)
{
    REQUIRE_CORPUS();
    struct Case {
        const char* corpus;
        const char* name;
        const char* box;
    } cases[] = {
        {"jpeg/hopper.jpg", "hopper.jpg",
         "Name     hopper.jpg\nWidth           128\nHeight          128\nTruecolor          "},
        {"jpeg/hopper_gray.jpg", "hgray.jpg",
         "Name      hgray.jpg\nWidth           128\nHeight          128\nGray scale         "},
        {"", "stripes.gif",
         "Name    stripes.gif\nWidth            80\nHeight           60\nColors            4"},
        // Stored 2 x 1, turned a quarter by its Exif orientation: the upright size.
        {"jpeg/orientation_rectangle.jpg", "rect.jpg",
         "Name       rect.jpg\nWidth             1\nHeight            2\nTruecolor          "},
    };
    for (const Case& c : cases) {
        if (c.corpus[0]) {
            ASSERT_TRUE(copy_corpus(c.corpus, c.name));
        } else {
            write_file(c.name, make_gif(80, 60));
        }
        draw_pic_panel();
        for (int i = 0; i < pic_list.count; ++i) {
            if (std::string(pic_entry(i).name) == c.name) {
                move_to(i);
            }
        }
        std::string box, title;
        headless_on_wait([&] {
            box = headless_text(30, 10, 19, 4);
            title = headless_text(29, 9, 21, 1);
            headless_key(KEY_ESC);
        });
        press(KEY_F3);
        EXPECT_EQ(box, c.box) << c.name;
        EXPECT_EQ(title, "┌──PIC information──┐");
        EXPECT_EQ(headless_screen().find("PIC information"), std::string::npos);
    }
}

TEST_F(PicInfoTest, UnreadablePictureOpensNoBox)
{
    write_file("bad.gif", "not a picture at all");
    draw_pic_panel();
    keep_screens(screens, {KEY_ENTER, KEY_ENTER});
    press(KEY_F3);
    // Only the reader's own message waited for a key.
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_FALSE(screens[0].has("PIC information"));
}

} // namespace
