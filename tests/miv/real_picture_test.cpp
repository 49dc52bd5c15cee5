/*
 * Makes MIVs from corpus pictures through the program's own readers and compares them byte for
 * byte with makings fed from rows that reference decoders produced. Both ways use the same global
 * pixel block, header and resampling state, so the first result must be copied before the
 * reference making runs. A second test queues ESC ahead of a making and checks that it is given up
 * with its window closed and its work row released.
 */
#include "miv_fixture.h"
#include "readers/input_buffer.h"
#include "reference_decode.h"
#include "textui/keys.h"
#include <string>

namespace {

using RealPictureTest = MivFileTest;

// The last two numbers are the group's MIV size, not the picture's; hopper.gif is made at both 72
// x 54 and 128 x 128.
struct RealCase {
    const char* corpus;
    const char* name;
    PicKind kind;
    int miv_width, miv_height;
};

// A picture made into a MIV through its reader gives the MIV that the same
// picture, decoded by its reference library, gives through the sinks.
TEST_F(RealPictureTest, MakingsFromRealPictures)
{
    REQUIRE_CORPUS();
    const RealCase cases[] = {
        {"gif/hopper.gif", "HOPPER.GIF", PIC_KIND_GIF, 72, 54},
        {"gif/hopper.gif", "HOPPER.GIF", PIC_KIND_GIF, 128, 128},
        {"jpeg/testorig.jpg", "TESTORIG.JPG", PIC_KIND_JPEG, 72, 54},
        {"jpeg/testorig.jpg", "TESTORIG.JPG", PIC_KIND_JPEG, 200, 149},
        {"jpeg/hopper_gray.jpg", "GRAY.JPG", PIC_KIND_JPEG, 100, 75},
    };
    for (const RealCase& c : cases) {
        for (bool colour : {false, true}) {
            SCOPED_TRACE(std::string(c.corpus) + (colour ? " colour " : " grey ") +
                         std::to_string(c.miv_width));
            copy_corpus(c.corpus, c.name);
            ReferencePicture ref = c.kind == PIC_KIND_GIF ? reference_gif(corpus_file(c.corpus))
                                                          : reference_jpeg(corpus_file(c.corpus));
            ASSERT_TRUE(ref.ok);
            group_size(c.miv_width, c.miv_height);
            int depth = window_depth();
            // reference_making fills the block with the same 0xA5, so both makings start from
            // equal bytes and the whole block can be compared.
            std::memset(pixel_block, 0xA5, PIXEL_BLOCK_SIZE);
            int made = colour ? make_colour_miv(c.name, c.kind) : make_grey_miv(c.name, c.kind);
            ASSERT_EQ(made, 1);
            EXPECT_EQ(window_depth(), depth);
            EXPECT_EQ(resample.work_row, nullptr);
            EXPECT_EQ(int(current_header.pic_width), int(ref.info.width));
            EXPECT_EQ(int(current_header.pic_height), int(ref.info.height));
            // Header and pixels are saved here because reference_making overwrites both globals.
            MivHeader made_header = current_header;
            std::string made_pixels(reinterpret_cast<char*>(pixel_block), PIXEL_BLOCK_SIZE);
            int lit = 0;
            // A colour pixel takes two bytes and a grey one a single byte: a full 72 x 54 MIV is
            // 7776 bytes in colour and 3888 in grey. More than half must be non-zero, so that two
            // blank results cannot pass as equal.
            int bytes = made_header.image_width * made_header.image_height * (colour ? 2 : 1);
            for (int i = 0; i < bytes; ++i) {
                lit += made_pixels[size_t(i)] != 0;
            }
            EXPECT_GT(lit, bytes / 2);
            // The reference decoders leave the name unset, and reference_making copies this info
            // over picture_info.
            std::strcpy(ref.info.name, c.name);
            EXPECT_TRUE(made_pixels == reference_making(ref, colour));
            // current_header now belongs to the reference making, so this compares the two
            // makings' sizes.
            EXPECT_EQ(made_header.image_width, current_header.image_width);
            EXPECT_EQ(made_header.image_height, current_header.image_height);
        }
    }
}

TEST_F(RealPictureTest, EscDuringAMakingGivesNothing)
{
    REQUIRE_CORPUS();
    copy_corpus("jpeg/testorig.jpg", "TESTORIG.JPG");
    copy_corpus("gif/hopper.gif", "HOPPER.GIF");
    for (const char* name : {"TESTORIG.JPG", "HOPPER.GIF"}) {
        SCOPED_TRACE(name);
        PicKind kind = name[0] == 'T' ? PIC_KIND_JPEG : PIC_KIND_GIF;
        int depth = window_depth();
        // The key is queued before the making starts, so it is already waiting when the keyboard
        // is first looked at.
        headless_key(KEY_ESC);
        EXPECT_EQ(make_grey_miv(name, kind), 0);
        EXPECT_EQ(window_depth(), depth);
        EXPECT_EQ(resample.work_row, nullptr);
        // The making must have taken the ESC itself; left in the queue, it would still be there
        // for the next picture.
        EXPECT_FALSE(key_waiting());
    }
}

} // namespace
