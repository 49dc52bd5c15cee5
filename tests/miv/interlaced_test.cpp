// An interlaced GIF gives, byte for byte, the MIV of the same picture
// stored in order: rows that come pass after pass add to the MIV rows they
// cover just what they would add coming in order.
#include "miv_fixture.h"
#include "textui/keys.h"
#include <string>

namespace {

using InterlacedTest = MivFileTest;

struct SizeCase {
    int width, height, miv_width, miv_height, keep;
};

TEST_F(InterlacedTest, SameMivAsTheSamePictureInOrder)
{
    const SizeCase cases[] = {
        {72, 54, 72, 54, 0}, // every step one row
        {73, 55, 72, 54, 0}, // rows split in whole percent
        {75, 57, 72, 54, 1}, // under 320 x 200, kept ratio: 1.2 times taller
        {100, 61, 72, 54, 0},    {143, 101, 100, 75, 1},
        {201, 150, 200, 150, 0}, {97, 300, 72, 54, 1}, // a column of a picture: narrower MIV
        {640, 480, 128, 96, 0},  {300, 97, 200, 90, 0},
    };
    for (const SizeCase& c : cases) {
        setup.keep_aspect = uint8_t(c.keep);
        group_size(c.miv_width, c.miv_height);
        write_file("n.gif", gif_file(c.width, c.height, false));
        write_file("i.gif", gif_file(c.width, c.height, true));
        for (bool colour : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                         (colour ? " colour" : " grey"));
            Made in_order = make_file("N.GIF", PIC_KIND_GIF, colour);
            Made interlaced = make_file("I.GIF", PIC_KIND_GIF, colour);
            ASSERT_EQ(in_order.result, 1);
            ASSERT_EQ(interlaced.result, 1);
            EXPECT_EQ(interlaced.header.image_width, in_order.header.image_width);
            EXPECT_EQ(interlaced.header.image_height, in_order.header.image_height);
            EXPECT_EQ(int(interlaced.header.pic_width), c.width);
            EXPECT_EQ(int(interlaced.header.pic_height), c.height);
            EXPECT_TRUE(interlaced.pixels == in_order.pixels);
            EXPECT_EQ(resample.kept_sums, nullptr);
        }
    }
}

TEST_F(InterlacedTest, EscStopsTheMaking)
{
    write_file("i.gif", gif_file(640, 480, true));
    int depth = window_depth();
    headless_key(KEY_ESC);
    EXPECT_EQ(make_colour_miv("I.GIF", PIC_KIND_GIF), 0);
    EXPECT_EQ(window_depth(), depth);
    EXPECT_EQ(resample.kept_sums, nullptr);
}

} // namespace
