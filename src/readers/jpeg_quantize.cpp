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

// What the row before carries to each sample of this one, added to the
// sample in 1/16 with the 8 that rounds: BEHIND, 5 and AFTER times the
// misses below the columns on the left, at and on the right of it. The
// walk along the row then keeps only the chain from pixel to pixel; this
// part goes in blocks of a fixed length, which the compiler vectorizes.
constexpr ptrdiff_t CARRY_BLOCK = 32;

template <int N, int BEHIND, int AFTER>
void add_carried_by(ptrdiff_t from, ptrdiff_t to, const uint8_t* __restrict samples,
                    const int16_t* __restrict miss, int16_t* __restrict sums)
{
    for (ptrdiff_t i = from; i < to; ++i) {
        sums[i] =
            int16_t(16 * samples[i] + 8 + BEHIND * miss[i - N] + 5 * miss[i] + AFTER * miss[i + N]);
    }
}

template <int N, int BEHIND, int AFTER>
void add_carried_in_blocks(ptrdiff_t count, const uint8_t* samples, const int16_t* miss,
                           int16_t* sums)
{
    ptrdiff_t i = 0;
    for (; i + CARRY_BLOCK <= count; i += CARRY_BLOCK) {
        add_carried_by<N, BEHIND, AFTER>(0, CARRY_BLOCK, samples + i, miss + i, sums + i);
    }
    add_carried_by<N, BEHIND, AFTER>(i, count, samples, miss, sums);
}

// The row before ran left to right when this one runs right to left: the
// pixel it walked before a column is then on the left (1/16 of its miss
// comes down), the one after on the right (3/16).
template <int N>
void add_carried(bool before_on_left, int width, const uint8_t* samples, const int16_t* misses,
                 int16_t* sums)
{
    const ptrdiff_t count = ptrdiff_t(width) * N;
    const int16_t* miss = misses + N; // the row's first column
    if (before_on_left) {
        add_carried_in_blocks<N, 1, 3>(count, samples, miss, sums);
    } else {
        add_carried_in_blocks<N, 3, 1>(count, samples, miss, sums);
    }
}

// One row's walk, right to left on odd rows: each pixel's look-up takes the
// sums above plus 7/16 of the miss before, and leaves its own misses for
// the next row.
template <int N> void walk_row(JpegQuantizer& q, const int16_t* sums, uint8_t* indexes)
{
    const ptrdiff_t width = q.width;
    ptrdiff_t step = 1;
    ptrdiff_t column = 0;
    if (q.odd_row) {
        step = -1;
        column = width - 1;
    }
    const ptrdiff_t sample_step = step * N;
    const int16_t* in = sums + column * N;
    int16_t* miss = q.errors + (column + 1) * N;
    uint8_t* out = indexes + column;
    ptrdiff_t ahead[N] = {};
    for (ptrdiff_t n = width; n > 0; --n) {
        unsigned index = 0;
        // Unrolled, the components' carries stay in registers.
#pragma GCC unroll 4
        for (int c = 0; c < N; ++c) {
            // >> rounds down for either sign, so the 8 in the sums rounds to nearest.
            ptrdiff_t at = ((in[c] + ahead[c]) >> 4) + QUANTIZE_REACH;
            ahead[c] = q.ahead[c][at];
            index += q.share[c][at];
            miss[c] = q.miss[c][at];
        }
        *out = uint8_t(index);
        in += sample_step;
        miss += sample_step;
        out += step;
    }
}

template <int N> void quantize_row_of(JpegQuantizer& q, const uint8_t* samples, uint8_t* indexes)
{
    int16_t* sums = q.errors + ptrdiff_t(q.width + 2) * N;
    // The row before ran the other way.
    add_carried<N>(q.odd_row, q.width, samples, q.errors, sums);
    walk_row<N>(q, sums, indexes);
    q.odd_row = !q.odd_row;
}

// One component of N, with errors of its own: each column's sum of what
// the row before carries, in 1/16, written as the walk passes it.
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
    const int16_t* ahead_of = q.ahead[part.component] + QUANTIZE_REACH;
    const int16_t* miss_of = q.miss[part.component] + QUANTIZE_REACH;
    const uint8_t* share_of = q.share[part.component] + QUANTIZE_REACH;
    ptrdiff_t ahead = 0;
    int below = 0;
    int below_behind = 0;
    for (int n = width; n > 0; --n) {
        ptrdiff_t at = (16 * *in + 8 + error[step] + ahead) >> 4;
        *out = share_of[at];
        int miss = miss_of[at];
        error[0] = int16_t(below_behind + 3 * miss);
        below_behind = below + 5 * miss;
        below = miss;
        ahead = ahead_of[at];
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
            q.ahead[c][v + QUANTIZE_REACH] = int16_t(7 * miss);
            q.miss[c][v + QUANTIZE_REACH] = int16_t(miss);
            q.share[c][v + QUANTIZE_REACH] = uint8_t(j * run);
        }
    }
}

size_t quantize_error_count(int width, int components)
{
    // The misses with a column outside either end, then the sums of one row.
    size_t columns = size_t(std::max(width, 0));
    return (2 * columns + 2) * size_t(components);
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
