// Median cut over the distinct 15-bit colours of a frame: the box with the
// widest channel is split at its median until there are 256 boxes; a box's
// colour is the mean of its pixels.
#include "host/sixel_palette.h"
#include <algorithm>

namespace {

constexpr int COLOURS = 32768;

int channel(int word, int c)
{
    return word >> (10 - 5 * c) & 31;
}

struct Box {
    size_t first, count; // a range of the distinct colours
    int channel, range;  // its widest channel and how wide it is
};

// Finds the box's widest channel.
void measure(const std::vector<uint16_t>& colours, Box& box)
{
    int low[3] = {31, 31, 31}, high[3] = {0, 0, 0};
    for (size_t i = box.first; i < box.first + box.count; ++i) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], channel(colours[i], c));
            high[c] = std::max(high[c], channel(colours[i], c));
        }
    }
    box.channel = 0;
    for (int c = 1; c < 3; ++c) {
        if (high[c] - low[c] > high[box.channel] - low[box.channel]) {
            box.channel = c;
        }
    }
    box.range = high[box.channel] - low[box.channel];
}

uint8_t level6(uint64_t sum5, uint64_t count)
{
    // The mean of 5-bit channels, on the 6-bit scale of the DAC.
    return uint8_t((sum5 * 63 + count * 31 / 2) / (count * 31));
}

} // namespace

void index_hicolor(const uint8_t* words, size_t length, int width, int height,
                   std::vector<uint8_t>& indexes, uint8_t palette[256][3])
{
    size_t pixels = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    std::vector<uint16_t> word_of(pixels, 0);
    std::vector<uint32_t> histogram(COLOURS, 0);
    for (size_t i = 0; i < pixels; ++i) {
        if (2 * i + 1 < length) {
            word_of[i] = uint16_t((words[2 * i] | words[2 * i + 1] << 8) & 0x7FFF);
        }
        ++histogram[word_of[i]];
    }
    std::vector<uint16_t> colours;
    for (int w = 0; w < COLOURS; ++w) {
        if (histogram[size_t(w)]) {
            colours.push_back(uint16_t(w));
        }
    }

    std::vector<Box> boxes;
    if (!colours.empty()) {
        boxes.push_back({0, colours.size(), 0, 0});
        measure(colours, boxes[0]);
    }
    while (boxes.size() < 256) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.range < b.range;
        });
        if (widest->range == 0) {
            break; // every box is one colour
        }
        Box& box = *widest;
        auto begin = colours.begin() + std::ptrdiff_t(box.first);
        auto middle = begin + std::ptrdiff_t(box.count / 2);
        std::nth_element(
            begin, middle, begin + std::ptrdiff_t(box.count),
            [c = box.channel](uint16_t a, uint16_t b) { return channel(a, c) < channel(b, c); });
        Box upper{box.first + box.count / 2, box.count - box.count / 2, 0, 0};
        box.count /= 2;
        measure(colours, box);
        measure(colours, upper);
        boxes.push_back(upper); // after the last use of `box`
    }

    std::vector<uint8_t> index_of(COLOURS, 0);
    for (int i = 0; i < 256; ++i) {
        palette[i][0] = palette[i][1] = palette[i][2] = 0;
    }
    for (size_t b = 0; b < boxes.size(); ++b) {
        uint64_t sum[3] = {}, count = 0;
        for (size_t i = boxes[b].first; i < boxes[b].first + boxes[b].count; ++i) {
            uint64_t n = histogram[colours[i]];
            for (int c = 0; c < 3; ++c) {
                sum[c] += n * uint64_t(channel(colours[i], c));
            }
            count += n;
            index_of[colours[i]] = uint8_t(b);
        }
        for (int c = 0; c < 3; ++c) {
            palette[b][c] = level6(sum[c], count);
        }
    }
    indexes.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        indexes[i] = index_of[word_of[i]];
    }
}
