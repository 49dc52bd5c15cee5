// "Info": the PIC information box of every kind of picture.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "support/exif_segment.h"
#include "support/picture_tools.h"
#include "textui/keys.h"

namespace {

class PicInfoTest : public PicPanelTest {
  protected:
    // F3 on the PIC of that name: the box's rows (four, five with a real
    // name), and that its title was there and it is gone after.
    std::string box_of(const std::string& name, int rows = 4)
    {
        draw_pic_panel();
        for (int i = 0; i < pic_list.count; ++i) {
            if (pic_entry(i).name == name) {
                move_to(i);
            }
        }
        std::string box, title;
        headless_on_wait([&] {
            box = headless_text(30, 10, 19, rows);
            title = headless_text(29, 9, 21, 1);
            headless_key(KEY_ESC);
        });
        press(KEY_F3);
        EXPECT_EQ(title, "┌──PIC information──┐");
        EXPECT_EQ(headless_screen().find("PIC information"), std::string::npos);
        return box;
    }
};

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
        EXPECT_EQ(box_of(c.name), c.box) << c.name;
    }
}

// A palette PNG's colour count, a grey one's "Gray scale", and "Truecolor"
// with the size as shown (an AVIF turned a quarter, a PNG and a WebP by
// their Exif data) for the others.
TEST_F(PicInfoTest, NewKindsShowTheirSizeAndColours)
{
    REQUIRE_TOOLS("convert", "cwebp", "avifenc");
    const std::string plasma = "convert -seed 7 -size 96x72 plasma:fractal";
    struct Case {
        std::string command; // makes o.png, o.webp or o.avif
        const char* file;    // written as
        const char* name;    // listed as
        const char* box;
        int rows = 4; // five with the real name of an alias
        // Exif data given to the file made (TIFF data of an orientation).
        std::string exif = "";
    } cases[] = {
        {plasma + " -colors 100 PNG8:o.png", "pal.png", "pal.png",
         "Name        pal.png\nWidth            96\nHeight           72\nColors          100"},
        {plasma + " -colorspace Gray -define png:color-type=0 o.png", "grey.png", "grey.png",
         "Name       grey.png\nWidth            96\nHeight           72\nGray scale         "},
        {plasma + " i.png && cwebp -q 80 i.png -o o.webp", "a.webp", "a~1.web",
         "Name        a~1.web\n             a.webp\nWidth            96\nHeight           72\n"
         "Truecolor          ",
         5},
        {plasma + " i.png && avifenc -s 10 --irot 1 i.png o.avif", "turned.avif", "turned~1.avf",
         "Name   turned~1.avf\n        turned.avif\nWidth            72\nHeight           96\n"
         "Truecolor          ",
         5},
        {plasma + " PNG24:o.png", "turned.png", "turned.png",
         "Name     turned.png\nWidth            72\nHeight           96\nTruecolor          ", 4,
         tiff_payload(6, false)},
        {plasma + " i.png && cwebp -q 80 i.png -o o.webp", "turned.web", "turned.web",
         "Name     turned.web\nWidth            72\nHeight           96\nTruecolor          ", 4,
         tiff_payload(8, true)},
    };
    for (const Case& c : cases) {
        std::string ext = std::string(c.file).substr(std::string(c.file).rfind('.'));
        std::string bytes = make_with_tools(c.command, ext == ".web" ? "o.webp" : "o" + ext);
        if (!c.exif.empty()) {
            bytes = ext == ".png" ? with_exif_chunk(bytes, c.exif)
                                  : with_webp_exif(bytes, 96, 72, c.exif);
        }
        write_file(c.file, bytes);
        EXPECT_EQ(box_of(c.name, c.rows), c.box) << c.name;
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
