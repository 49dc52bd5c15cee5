// The one-pass quantizer: the library's colour map and Floyd-Steinberg
// dithering, with its serpentine rows and its rounding, run over all
// components of a pixel at once. Each component keeps its own errors, as in
// the library, so walking them side by side changes no index.
#include "readers/jpeg_quantize.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr int SAMPLE_MAX = 255;

int power(int base, int exponent)
{
    int result = 1;
    while (exponent-- > 0) {
        result *= base;
    }
    return result;
}

// The j-th of count equally spaced values from 0 to SAMPLE_MAX, rounded.
int level_value(int j, int count)
{
    int last = count - 1;
    return (j * SAMPLE_MAX + last / 2) / last;
}

// The largest sample nearer to value j than to value j + 1.
int level_top(int j, int count)
{
    int last = count - 1;
    return ((2 * j + 1) * SAMPLE_MAX + last) / (2 * last);
}

// As many values for each component as fit in all, then one more for one
// component after another (green, red, blue for RGB) while they still fit.
void choose_levels(JpegQuantizer& q, bool rgb)
{
    static constexpr int RGB_ORDER[3] = {1, 0, 2};
    int n = q.components;
    int root = 1;
    while (power(root + 1, n) <= QUANTIZE_COLOURS) {
        ++root;
    }
    int total = power(root, n);
    for (int c = 0; c < n; ++c) {
        q.levels[c] = root;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n; ++i) {
            int c = rgb && n == 3 ? RGB_ORDER[i] : i;
            int more = total / q.levels[c] * (q.levels[c] + 1);
            if (more > QUANTIZE_COLOURS) {
                break;
            }
            ++q.levels[c];
            total = more;
            changed = true;
        }
    }
    q.colours = total;
}

template <int N> void quantize_row_of(JpegQuantizer& q, const uint8_t* samples, uint8_t* indexes)
{
    const int width = q.width;
    int step = 1;
    int column = 0;
    // The errors of the column before the current one, in walking order.
    int16_t* error = q.errors;
    if (q.odd_row) {
        step = -1;
        column = width - 1;
        error = q.errors + ptrdiff_t(width + 1) * N;
    }
    const ptrdiff_t sample_step = ptrdiff_t(step) * N;
    const uint8_t* in = samples + ptrdiff_t(column) * N;
    uint8_t* out = indexes + column;
    const int32_t* pick[N];
    const int32_t* pick_ahead[N];
    for (int c = 0; c < N; ++c) {
        pick[c] = q.pick[c] + QUANTIZE_REACH;
        pick_ahead[c] = q.pick_ahead[c] + QUANTIZE_REACH;
    }
    // Per component: 7/16 for the next pixel plus the 8 that rounds, and
    // the shares already gathered for the pixels below this one and below
    // the one behind.
    int ahead[N];
    int below[N] = {};
    int below_behind[N] = {};
    for (int c = 0; c < N; ++c) {
        ahead[c] = 8;
    }
    for (int n = width; n > 0; --n) {
        int index = 0;
        // Unrolled, the components' carries stay in registers.
#pragma GCC unroll 4
        for (int c = 0; c < N; ++c) {
            // >> rounds down for either sign, so the 8 rounds to nearest.
            int at = in[c] + ((ahead[c] + error[sample_step + c]) >> 4);
            int32_t found = pick_ahead[c][at];
            index += found & 0xFF;
            int miss = pick[c][at] >> 8;
            error[c] = int16_t(below_behind[c] + 3 * miss);
            below_behind[c] = below[c] + 5 * miss;
            below[c] = miss;
            ahead[c] = found >> 8; // 7 * miss + 8
        }
        *out = uint8_t(index);
        in += sample_step;
        out += step;
        error += sample_step;
    }
    for (int c = 0; c < N; ++c) {
        error[c] = int16_t(below_behind[c]);
    }
    q.odd_row = !q.odd_row;
}

// quantize_row_of for one component of N, with errors of its own.
template <int N>
void quantize_part_of(const JpegQuantizer& q, QuantizePart& part, const uint8_t* samples,
                      uint8_t* shares)
{
    const int width = q.width;
    int step = 1;
    int column = 0;
    int16_t* error = part.errors;
    if (part.odd_row) {
        step = -1;
        column = width - 1;
        error = part.errors + ptrdiff_t(width) + 1;
    }
    const ptrdiff_t sample_step = ptrdiff_t(step) * N;
    const uint8_t* in = samples + ptrdiff_t(column) * N + part.component;
    uint8_t* out = shares + column;
    const int32_t* pick = q.pick[part.component] + QUANTIZE_REACH;
    const int32_t* pick_ahead = q.pick_ahead[part.component] + QUANTIZE_REACH;
    int ahead = 8;
    int below = 0;
    int below_behind = 0;
    for (int n = width; n > 0; --n) {
        int at = *in + ((ahead + error[step]) >> 4);
        int32_t found = pick_ahead[at];
        *out = uint8_t(found & 0xFF);
        int miss = pick[at] >> 8;
        error[0] = int16_t(below_behind + 3 * miss);
        below_behind = below + 5 * miss;
        below = miss;
        ahead = found >> 8;
        in += sample_step;
        out += step;
        error += step;
    }
    error[0] = int16_t(below_behind);
    part.odd_row = !part.odd_row;
}

} // namespace

void make_colour_map(JpegQuantizer& q, int components, bool rgb)
{
    std::memset(&q, 0, sizeof q);
    q.components = std::clamp(components, 1, QUANTIZE_COMPONENTS_MAX);
    choose_levels(q, rgb);
    // Entries with the same value of component c lie in runs of `run`.
    int run = q.colours;
    for (int c = 0; c < q.components; ++c) {
        int count = q.levels[c];
        run /= count;
        for (int e = 0; e < q.colours; ++e) {
            q.map[c][e] = uint8_t(level_value(e / run % count, count));
        }
        int j = 0;
        int top = level_top(0, count);
        for (int v = -QUANTIZE_REACH; v <= SAMPLE_MAX + QUANTIZE_REACH; ++v) {
            int cut = std::clamp(v, 0, SAMPLE_MAX);
            while (cut > top) {
                top = level_top(++j, count);
            }
            int miss = cut - level_value(j, count);
            q.pick[c][v + QUANTIZE_REACH] = int32_t(miss * 256 + j * run);
            q.pick_ahead[c][v + QUANTIZE_REACH] = int32_t((7 * miss + 8) * 256 + j * run);
        }
    }
}

size_t quantize_error_count(int width, int components)
{
    return (size_t(std::max(width, 0)) + 2) * size_t(components);
}

void start_quantizer(JpegQuantizer& q, int width, int16_t* errors)
{
    q.width = width;
    q.odd_row = false;
    q.errors = errors;
    std::fill_n(errors, quantize_error_count(width, q.components), int16_t(0));
}

void quantize_row(JpegQuantizer& q, const uint8_t* samples, uint8_t* indexes)
{
    switch (q.components) {
    case 1:
        quantize_row_of<1>(q, samples, indexes);
        break;
    case 2:
        quantize_row_of<2>(q, samples, indexes);
        break;
    case 3:
        quantize_row_of<3>(q, samples, indexes);
        break;
    default:
        quantize_row_of<4>(q, samples, indexes);
        break;
    }
}

void start_part(QuantizePart& part, int component, int16_t* errors, int width)
{
    part.component = component;
    part.odd_row = false;
    part.errors = errors;
    std::fill_n(errors, size_t(std::max(width, 0)) + 2, int16_t(0));
}

void quantize_part_row(const JpegQuantizer& q, QuantizePart& part, const uint8_t* samples,
                       uint8_t* shares)
{
    switch (q.components) {
    case 1:
        quantize_part_of<1>(q, part, samples, shares);
        break;
    case 2:
        quantize_part_of<2>(q, part, samples, shares);
        break;
    case 3:
        quantize_part_of<3>(q, part, samples, shares);
        break;
    default:
        quantize_part_of<4>(q, part, samples, shares);
        break;
    }
}

int quantizer_palette(const JpegQuantizer& q, uint8_t palette[][3])
{
    int n = std::min(q.colours, QUANTIZE_COLOURS);
    bool grey = q.components == 1;
    for (int i = 0; i < n; i++) {
        for (int c = 0; c < 3; c++) {
            palette[i][c] = uint8_t(q.map[grey ? 0 : c][i] >> 2);
        }
    }
    return n;
}
