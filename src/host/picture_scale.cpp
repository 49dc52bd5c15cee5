// Area filter in exact integers: on an axis of source * output units, source
// pixel i covers [i * output, (i + 1) * output) and output pixel o covers
// [o * source, (o + 1) * source); a source pixel's weight in an output pixel
// is the length they share, and the weights of one output pixel add up to
// `source`. Rows are filtered across first, each source row once.
#include "host/picture_scale.h"
#include <algorithm>
#include <vector>

namespace {

// For each output pixel of an axis: its first source pixel and weights.
struct AxisWeights {
    std::vector<int> first, offset, count;
    std::vector<uint32_t> weights;
    int most = 1; // source pixels in one output pixel, at most
};

AxisWeights axis_weights(int source, int output)
{
    AxisWeights axis;
    for (int o = 0; o < output; ++o) {
        int64_t begin = int64_t(o) * source, end = begin + source;
        int first = int(begin / output);
        int last = int((end - 1) / output);
        axis.first.push_back(first);
        axis.offset.push_back(int(axis.weights.size()));
        axis.count.push_back(last - first + 1);
        for (int i = first; i <= last; ++i) {
            int64_t from = std::max(begin, int64_t(i) * output);
            int64_t to = std::min(end, int64_t(i + 1) * output);
            axis.weights.push_back(uint32_t(to - from));
        }
        axis.most = std::max(axis.most, last - first + 1);
    }
    return axis;
}

// One source row filtered across: per output pixel, the weighted sums of
// red, green and blue (each up to `source width` * 255).
void filter_row(const uint8_t* row, const AxisWeights& across, uint32_t* sums)
{
    size_t outputs = across.first.size();
    for (size_t o = 0; o < outputs; ++o) {
        const uint8_t* pixel = row + size_t(across.first[o]) * 4;
        const uint32_t* weight = &across.weights[size_t(across.offset[o])];
        uint32_t r = 0, g = 0, b = 0;
        for (int k = 0; k < across.count[o]; ++k, pixel += 4) {
            r += weight[k] * pixel[0];
            g += weight[k] * pixel[1];
            b += weight[k] * pixel[2];
        }
        sums[o * 3] = r;
        sums[o * 3 + 1] = g;
        sums[o * 3 + 2] = b;
    }
}

// (sum + total / 2) / total without a division per channel: the quotient is
// never within 1 / total of the next whole number unless it is one, far more
// than the error of the product.
uint8_t rounded_mean(uint64_t sum, uint64_t total, double inverse)
{
    uint64_t rounded = sum + total / 2; // whole units, then the product
    return uint8_t(double(rounded) * inverse + 1e-9);
}

// The size a frame is shown at once: its own, but 4:3 for a 16:10 mode.
void shape_of(int frame_width, int frame_height, int64_t* width, int64_t* height)
{
    *width = std::max(frame_width, 1);
    *height = std::max(frame_height, 1);
    if (*width * 5 == *height * 8) {
        *height = *width * 3 / 4; // 16:10 modes filled a 4:3 monitor
    }
}

} // namespace

void picture_size(int frame_width, int frame_height, int box_width, int box_height, int* width,
                  int* height)
{
    int64_t shape_w = 0, shape_h = 0;
    shape_of(frame_width, frame_height, &shape_w, &shape_h);
    int64_t box_w = std::max(box_width, 1), box_h = std::max(box_height, 1);
    int64_t factor = std::min(box_w / shape_w, box_h / shape_h);
    if (factor >= 1) {
        *width = int(shape_w * factor);
        *height = int(shape_h * factor);
        return;
    }
    if (box_w * shape_h > box_h * shape_w) {
        box_w = box_h * shape_w / shape_h;
    } else {
        box_h = box_w * shape_h / shape_w;
    }
    *width = int(std::max<int64_t>(box_w, 1));
    *height = int(std::max<int64_t>(box_h, 1));
}

PictureFit fit_picture_in(int frame_width, int frame_height, int box_width, int box_height)
{
    int64_t shape_w = 0, shape_h = 0;
    shape_of(frame_width, frame_height, &shape_w, &shape_h);
    auto cut_fits = [](int64_t size, int64_t box) {
        return size <= box || (size - box + 1) / 2 <= size * CUT_PERCENT / 100;
    };
    bool larger = shape_w > box_width || shape_h > box_height;
    if (larger && box_width > 0 && box_height > 0 && cut_fits(shape_w, box_width) &&
        cut_fits(shape_h, box_height)) {
        int width = int(shape_w), height = int(shape_h);
        int visible_width = std::min(width, box_width);
        int visible_height = std::min(height, box_height);
        return PictureFit{width,
                          height,
                          visible_width,
                          visible_height,
                          (width - visible_width) / 2,
                          (height - visible_height) / 2};
    }
    int width = 0, height = 0;
    picture_size(frame_width, frame_height, box_width, box_height, &width, &height);
    return PictureFit{width, height, width, height, 0, 0};
}

void area_scale(const uint8_t* rgba, int width, int height, uint8_t* out, size_t out_stride,
                int out_width, int out_height)
{
    if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) {
        return;
    }
    AxisWeights across = axis_weights(width, out_width);
    AxisWeights down = axis_weights(height, out_height);
    size_t row_sums = size_t(out_width) * 3;
    // The rows filtered across last, by source row modulo their number: an
    // output row takes at most down.most consecutive rows, and the next one
    // starts at its last row or after it.
    int kept = down.most;
    std::vector<uint32_t> filtered(size_t(kept) * row_sums);
    std::vector<int> held(size_t(kept), -1);
    std::vector<uint64_t> sums(row_sums);
    uint64_t total = uint64_t(width) * uint64_t(height);
    double inverse = 1.0 / double(total);
    for (int y = 0; y < out_height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k < down.count[size_t(y)]; ++k) {
            int source_row = down.first[size_t(y)] + k;
            size_t slot = size_t(source_row % kept);
            uint32_t* row = &filtered[slot * row_sums];
            if (held[slot] != source_row) {
                filter_row(rgba + size_t(source_row) * size_t(width) * 4, across, row);
                held[slot] = source_row;
            }
            uint64_t weight = down.weights[size_t(down.offset[size_t(y)]) + size_t(k)];
            for (size_t i = 0; i < row_sums; ++i) {
                sums[i] += weight * row[i];
            }
        }
        uint8_t* line = out + size_t(y) * out_stride;
        for (int x = 0; x < out_width; ++x) {
            for (int c = 0; c < 3; ++c) {
                line[x * 4 + c] = rounded_mean(sums[size_t(x) * 3 + c], total, inverse);
            }
            line[x * 4 + 3] = 255;
        }
    }
}
