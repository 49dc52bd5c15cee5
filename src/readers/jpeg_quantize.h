// One-pass quantizing to 256 colours with Floyd-Steinberg dithering, giving
// the indexes and the colour map the JPEG library's one-pass quantizer gives
// for the same rows. All components of a pixel are taken in one walk along
// the row, where the library walks the row once per component.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int QUANTIZE_COMPONENTS_MAX = 4;
constexpr int QUANTIZE_COLOURS = 256;
// How far a sample plus its carried error can leave 0..255: the carried
// error is a weighted mean of misses, each at most half a step between two
// values (128 at most), so 256 is room enough.
constexpr int QUANTIZE_REACH = 256;

// Everything one quantizing needs; the caller owns it (and its errors).
struct JpegQuantizer {
    int components;                      // samples a pixel, 1..QUANTIZE_COMPONENTS_MAX
    int colours;                         // entries in the colour map
    int width;                           // pixels a row
    bool odd_row;                        // the next row runs right to left
    int levels[QUANTIZE_COMPONENTS_MAX]; // values per component
    // The colour map, one line per component: the value of each entry.
    uint8_t map[QUANTIZE_COMPONENTS_MAX][QUANTIZE_COLOURS];
    // Per component and sample plus carried error (from -QUANTIZE_REACH):
    // what the miss of the nearest entry carries to the next pixel (7/16 of
    // it, in 1/16), the miss itself and that entry's share of the index.
    // The next pixel's look-up waits on one look-up and two sums only.
    int16_t ahead[QUANTIZE_COMPONENTS_MAX][256 + 2 * QUANTIZE_REACH];
    int16_t miss[QUANTIZE_COMPONENTS_MAX][256 + 2 * QUANTIZE_REACH];
    uint8_t share[QUANTIZE_COMPONENTS_MAX][256 + 2 * QUANTIZE_REACH];
    // The misses of the row before (width + 2 columns of `components`, the
    // first and last outside the row and 0), then room for one row's
    // samples with what the row before carries to them, in 1/16.
    int16_t* errors;
};

// The map for samples of that many components: every combination of
// equally spaced values per component, the first component varying
// slowest. rgb: red, green, blue samples, where green gets a value more
// first, then red, then blue, as the library does for RGB output.
void make_colour_map(JpegQuantizer& q, int components, bool rgb);
// How many errors start_quantizer needs for rows of this width.
size_t quantize_error_count(int width, int components);
// Starts a picture: rows of `width` pixels, errors cleared, the first row
// left to right. `errors` must hold quantize_error_count entries.
void start_quantizer(JpegQuantizer& q, int width, int16_t* errors);
// One row of width x components samples into width indexes; rows go top
// to bottom.
void quantize_row(JpegQuantizer& q, const uint8_t* samples, uint8_t* indexes);
// One component of a quantizing, for a thread that walks that component
// alone: its own errors (width + 2 of them) and row direction.
struct QuantizePart {
    int component;
    bool odd_row;
    int16_t* errors;
};
// Starts a picture for the part, its errors cleared.
void start_part(QuantizePart& part, int component, int16_t* errors, int width);
// The component's share of each index of one row of q's samples into
// `shares`; the shares of all components add up to quantize_row's indexes.
// q is only read, so one thread per component may share it.
void quantize_part_row(const JpegQuantizer& q, QuantizePart& part, const uint8_t* samples,
                       uint8_t* shares);
// The colour map as 6-bit palette entries (a grey map gives all three
// levels); answers the number of entries.
int quantizer_palette(const JpegQuantizer& q, uint8_t palette[][3]);
