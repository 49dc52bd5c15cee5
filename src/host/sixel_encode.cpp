// Indexed picture to sixel: six rows a band, one run-length coded line per
// colour in the band.
#include "host/sixel_encode.h"
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Level 0..63 as the percentage sixel colours are given in.
int percent(uint8_t level)
{
    return ((level & 63) * 100 + 31) / 63;
}

void append_run(int count, char sixel, std::string& out)
{
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(size_t(count), sixel);
    }
}

// One colour's line of a band: bit k of masks[x] for row k of the band.
void append_line(const uint8_t* masks, int width, std::string& out)
{
    int end = width;
    while (end > 0 && masks[end - 1] == 0) {
        --end; // nothing to draw at the end of the line
    }
    int x = 0;
    while (x < end) {
        int run = 1;
        while (x + run < end && masks[x + run] == masks[x]) {
            ++run;
        }
        append_run(run, char(63 + masks[x]), out);
        x += run;
    }
}

} // namespace

void encode_sixel(const IndexedFrame& frame, std::string& out)
{
    int width = frame.width, height = frame.height;
    if (width <= 0 || height <= 0) {
        return;
    }
    auto index_at = [&](int x, int y) {
        size_t i = size_t(y) * size_t(width) + size_t(x);
        return i < frame.length ? frame.pixels[i] : uint8_t(0);
    };

    bool used[256] = {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            used[index_at(x, y)] = true;
        }
    }
    char text[64];
    snprintf(text, sizeof text, "\x1bP0;1;0q\"1;1;%d;%d", width, height);
    out += text;
    for (int c = 0; c < 256; ++c) {
        if (used[c]) {
            snprintf(text, sizeof text, "#%d;2;%d;%d;%d", c, percent(frame.dac[c][0]),
                     percent(frame.dac[c][1]), percent(frame.dac[c][2]));
            out += text;
        }
    }

    std::vector<uint8_t> masks(256 * size_t(width));
    std::vector<int> colours; // those in the band, in the order met
    bool in_band[256] = {};
    for (int top = 0; top < height; top += 6) {
        int rows = std::min(6, height - top);
        for (int k = 0; k < rows; ++k) {
            for (int x = 0; x < width; ++x) {
                uint8_t c = index_at(x, top + k);
                if (!in_band[c]) {
                    in_band[c] = true;
                    colours.push_back(c);
                }
                masks[size_t(c) * size_t(width) + size_t(x)] |= uint8_t(1 << k);
            }
        }
        for (size_t i = 0; i < colours.size(); ++i) {
            uint8_t* line = &masks[size_t(colours[i]) * size_t(width)];
            out += '#';
            out += std::to_string(colours[i]);
            append_line(line, width, out);
            out += i + 1 < colours.size() ? '$' : '-';
            std::fill(line, line + width, uint8_t(0));
            in_band[colours[i]] = false;
        }
        colours.clear();
    }
    out += "\x1b\\";
}
