// Median cut over the distinct colours of a picture, 6 bits a channel: the
// box with the widest channel is split at its median until there are 256
// boxes; a box's colour is the mean of its pixels.
#include "host/sixel_palette.h"
#include <algorithm>

namespace {

constexpr int COLOURS = 1 << 18;

int channel(uint32_t colour, int c)
{
    return int(colour >> (12 - 6 * c) & 63);
}

struct Box {
    size_t first, count; // a range of the distinct colours
    int channel, range;  // its widest channel and how wide it is
};

// Finds the box's widest channel.
void measure(const std::vector<uint32_t>& colours, Box& box)
{
    int low[3] = {63, 63, 63}, high[3] = {0, 0, 0};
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

uint8_t mean(uint64_t sum, uint64_t count)
{
    return uint8_t((sum + count / 2) / count);
}

} // namespace

uint8_t level_of(uint8_t channel)
{
    return uint8_t((channel * 63 + 127) / 255);
}

void index_colours(const uint8_t* rgba, size_t pixels, std::vector<uint8_t>& indexes,
                   uint8_t palette[256][3])
{
    std::vector<uint32_t> colour_of(pixels);
    std::vector<uint32_t> histogram(COLOURS, 0);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgba + i * 4;
        colour_of[i] = uint32_t(level_of(p[0]) << 12 | level_of(p[1]) << 6 | level_of(p[2]));
        ++histogram[colour_of[i]];
    }
    std::vector<uint32_t> colours;
    for (uint32_t c = 0; c < COLOURS; ++c) {
        if (histogram[c]) {
            colours.push_back(c);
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
            [c = box.channel](uint32_t a, uint32_t b) { return channel(a, c) < channel(b, c); });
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
            palette[b][c] = mean(sum[c], count);
        }
    }
    indexes.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        indexes[i] = index_of[colour_of[i]];
    }
}
