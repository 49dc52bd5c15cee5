// How delivered rows make up the picture: the interlaced passes and the
// eight ways a stored picture turns upright.
#include "readers/row_layout.h"
#include "support/gif_encoder.h"
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

TEST(RowLayoutTest, InterlacedRowsComeInTheFourPasses)
{
    for (int height : {1, 2, 3, 4, 5, 7, 8, 9, 13, 54, 150, 201}) {
        SCOPED_TRACE(height);
        // Row y of the picture holds the value y: the encoder's order is the file's.
        std::vector<uint8_t> rows(static_cast<size_t>(height));
        std::iota(rows.begin(), rows.end(), uint8_t(0));
        std::vector<uint8_t> stored = interlaced_order(rows, 1, height);
        RowLayout layout = plain_rows(1, uint16_t(height));
        layout.interlaced = true;
        for (int k = 0; k < height; ++k) {
            ASSERT_EQ(stored_row(layout, uint32_t(k)), stored[size_t(k)]) << "row " << k;
        }
        EXPECT_GE(stored_row(layout, uint32_t(height)), uint32_t(height));
        layout.interlaced = false;
        EXPECT_EQ(stored_row(layout, 5), 5u);
    }
}

// A 3 x 2 picture stored as
//   a b c
//   d e f
// seen upright after each orientation, as EXIF describes them.
TEST(RowLayoutTest, EveryOrientationTurnsUpright)
{
    const std::string stored = "abcdef";
    struct Case {
        uint8_t orientation;
        int width; // upright
        const char* upright;
    };
    const Case cases[] = {
        {1, 3, "abcdef"}, // as stored
        {2, 3, "cbafed"}, // mirrored left to right
        {3, 3, "fedcba"}, // half a turn
        {4, 3, "defabc"}, // mirrored top to bottom
        {5, 2, "adbecf"}, // mirrored along the main diagonal
        {6, 2, "daebfc"}, // a quarter turn clockwise: the first row on the right
        {7, 2, "fcebda"}, // mirrored along the other diagonal
        {8, 2, "cfbead"}, // a quarter turn anticlockwise: the first row on the left
        {0, 3, "abcdef"}, // not a value EXIF has: as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        EXPECT_EQ(turns_sideways(c.orientation), c.width == 2);
        std::string out(6, '?');
        turn_upright(reinterpret_cast<const uint8_t*>(stored.data()), 3, 2, 1, c.orientation,
                     reinterpret_cast<uint8_t*>(out.data()));
        EXPECT_EQ(out, c.upright);
        // Pixels of two bytes move as a whole.
        std::string wide = "aAbBcCdDeEfF", turned(12, '?');
        turn_upright(reinterpret_cast<const uint8_t*>(wide.data()), 3, 2, 2, c.orientation,
                     reinterpret_cast<uint8_t*>(turned.data()));
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(turned[size_t(2 * i)], c.upright[i]);
            EXPECT_EQ(turned[size_t(2 * i + 1)], char(c.upright[i] - 'a' + 'A'));
        }
    }
}

} // namespace
