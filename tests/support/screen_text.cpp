/*
 * Walks each UTF-8 row from its start, counting one column per character, and keeps those inside
 * the rectangle.
 */
#include "support/screen_text.h"

std::string text_rect(const std::vector<std::string>& rows, int x, int y, int width, int height)
{
    std::string result;
    for (int r = y; r < y + height; ++r) {
        if (r > y) {
            result += '\n';
        }
        const std::string& row = rows[size_t(r)];
        int column = 0;
        for (size_t i = 0; i < row.size(); ++column) {
            unsigned char lead = static_cast<unsigned char>(row[i]);
            // The lead byte gives the length: a frame line starting with 0xE2 is three bytes but
            // one column.
            size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (column >= x && column < x + width) {
                result += row.substr(i, length);
            }
            i += length;
        }
    }
    return result;
}
