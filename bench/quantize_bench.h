// Our one-pass quantizer against the library's on 4000 x 3000 JPEGs made in
// memory (baseline 4:2:0, progressive 4:2:0, baseline 4:4:4): first that both
// give the same bytes, then their times. The library's quantizer cannot run
// alone, so its time is a quantized decoding less an unquantized one. Shared
// by the benchmarks that print these figures.
#pragma once
#include "reader_bench.h"
#include "readers/jpeg_quantize.h"
#include "support/jpeg_writer.h"
#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <vector>

// Makes three JPEGs in memory, checks that both quantizers give the same indexes, and times
// decoding and quantizing through Google Benchmark. All the decodings run through library_decode,
// which hands each row to a callback: a checksum for the timings, a collecting vector for the
// comparison, or our quantizer. add_quantize_benchmarks must come first, since the pictures are
// empty until it runs. print_quantize_figures comes last and needs the benchmarks to have been run
// with the same RatioReporter.
constexpr int QUANTIZE_WIDTH = 4000;
constexpr int QUANTIZE_HEIGHT = 3000;

struct QuantizeJpeg {
    const char* name;
    bool progressive;
    JpegSampling sampling;
    std::string bytes;
};

// The benchmarks hold pointers to these elements, which is sound because the array has a fixed
// size and static lifetime. The bytes stay empty until make_quantize_jpegs fills them.
inline QuantizeJpeg quantize_jpegs[] = {
    {"baseline", false, {2, 2}, {}},
    {"progressive", true, {2, 2}, {}},
    {"444", false, {1, 1}, {}},
};

inline void make_quantize_jpegs()
{
    for (QuantizeJpeg& m : quantize_jpegs) {
        // The generator restarts from the same seed for each picture, so the three differ in
        // coding and sampling, not in the noise sequence they draw from.
        uint32_t r = 7;
        int noise = 0;
        m.bytes = encode_jpeg(
            QUANTIZE_WIDTH, QUANTIZE_HEIGHT, 3, 85, m.progressive,
            [&](int x, int y, int c) {
                // One noise value is drawn at component 0 and used again for component 2, so this
                // relies on component 0 being asked for first at each pixel.
                if (c == 0) {
                    r = r * 1103515245u + 12345u;
                    // The top five bits give 0 to 31; the low bits of such a generator repeat
                    // after short periods.
                    noise = int(r >> 27);
                }
                // The casts wrap modulo 256 on purpose or not at all: 249 + 31 = 280 becomes 24,
                // and 0 - 5 becomes 251, which puts sharp steps into the gradients.
                return c == 0   ? uint8_t(x / 16 + noise)
                       : c == 1 ? uint8_t(y / 12 + (x * y >> 15))
                                : uint8_t((x + y) / 30 - noise);
            },
            m.sampling);
    }
}

// A decoding by the library from memory, row by row, each row given to
// take; quantized by the library when asked.
template <typename Take> void library_decode(const std::string& bytes, bool quantize, Take take)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    // The error manager must be in place before the decompressor is created, since creation can
    // already report errors. The standard one ends the process on a fatal error, so no failure
    // comes back to the caller.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // These settings belong between the two calls: jpeg_read_header fills in defaults that would
    // overwrite earlier values, and jpeg_start_decompress fixes the choice.
    cinfo.quantize_colors = quantize ? TRUE : FALSE;
    cinfo.two_pass_quantize = FALSE;
    cinfo.dither_mode = JDITHER_FS;
    cinfo.desired_number_of_colors = QUANTIZE_COLOURS;
    jpeg_start_decompress(&cinfo);
    // The output size is known only after the start. A quantized row has one component, 4000 bytes
    // here, and an RGB row three, 12000 bytes.
    std::vector<uint8_t> line(size_t(cinfo.output_width) * size_t(cinfo.output_components));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        // The same buffer serves every row, so take must use or copy the data before it returns.
        take(line.data());
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// What the reader does: the library's RGB rows through our quantizer.
template <typename Take> void our_decode(const std::string& bytes, Take take)
{
    // The colour map and error buffer are set up anew for each decoding, so their cost counts in
    // OursQuantized, whereas OursAlone builds the map outside its timed loop.
    JpegQuantizer q;
    make_colour_map(q, 3, true);
    std::vector<int16_t> errors(quantize_error_count(QUANTIZE_WIDTH, 3));
    start_quantizer(q, QUANTIZE_WIDTH, errors.data());
    std::vector<uint8_t> indexes(QUANTIZE_WIDTH);
    library_decode(bytes, false, [&](const uint8_t* rgb) {
        quantize_row(q, rgb, indexes.data());
        take(indexes.data());
    });
}

inline uint64_t quantize_checksum;

inline void sum_row(const uint8_t* row)
{
    // Reads 63 samples a row, enough to make the result depend on the output while adding little
    // time. For an RGB row these all lie in the first 4000 of its 12000 bytes.
    for (int i = 0; i < QUANTIZE_WIDTH; i += 64) {
        quantize_checksum = quantize_checksum * 31 + row[i];
    }
}

// Both quantizers over the whole picture; prints how many indexes differ.
inline void compare_quantized_bytes(const QuantizeJpeg& m)
{
    std::vector<uint8_t> library, ours;
    library_decode(m.bytes, true, [&](const uint8_t* row) {
        library.insert(library.end(), row, row + QUANTIZE_WIDTH);
    });
    our_decode(m.bytes,
               [&](const uint8_t* row) { ours.insert(ours.end(), row, row + QUANTIZE_WIDTH); });
    // Differing lengths start the count at the library's full length, so a matching common part
    // cannot pass for equality. Indexes are compared, not colours, so the two colour maps must
    // also be in the same order.
    size_t different = library.size() == ours.size() ? 0 : library.size();
    for (size_t i = 0; i < library.size() && i < ours.size(); i++) {
        different += library[i] != ours[i];
    }
    printf("%-11s same bytes: %s (%zu of %zu indexes differ)\n", m.name,
           different == 0 ? "yes" : "NO", different, library.size());
}

inline void BM_LibraryRgb(benchmark::State& state, const QuantizeJpeg* m)
{
    for (auto _ : state) {
        library_decode(m->bytes, false, sum_row);
    }
}

inline void BM_LibraryQuantized(benchmark::State& state, const QuantizeJpeg* m)
{
    for (auto _ : state) {
        library_decode(m->bytes, true, sum_row);
    }
}

inline void BM_OursQuantized(benchmark::State& state, const QuantizeJpeg* m)
{
    for (auto _ : state) {
        our_decode(m->bytes, sum_row);
    }
}

// Our quantizer alone, over RGB rows decoded beforehand.
inline void BM_OursAlone(benchmark::State& state, const QuantizeJpeg* m)
{
    // Holds the whole picture, 36,000,000 bytes, so that the timed loop contains no JPEG decoding.
    std::vector<uint8_t> rgb;
    library_decode(m->bytes, false, [&](const uint8_t* row) {
        rgb.insert(rgb.end(), row, row + size_t(QUANTIZE_WIDTH) * 3);
    });
    JpegQuantizer q;
    make_colour_map(q, 3, true);
    std::vector<int16_t> errors(quantize_error_count(QUANTIZE_WIDTH, 3));
    std::vector<uint8_t> indexes(QUANTIZE_WIDTH);
    for (auto _ : state) {
        // Restarted for each picture, so that every iteration does the same work from the same
        // starting point.
        start_quantizer(q, QUANTIZE_WIDTH, errors.data());
        for (int y = 0; y < QUANTIZE_HEIGHT; y++) {
            quantize_row(q, rgb.data() + size_t(y) * QUANTIZE_WIDTH * 3, indexes.data());
            sum_row(indexes.data());
        }
    }
}

// Makes the pictures, prints the byte comparison and registers the four
// benchmarks of each picture.
inline void add_quantize_benchmarks()
{
    make_quantize_jpegs();
    for (const QuantizeJpeg& m : quantize_jpegs) {
        compare_quantized_bytes(m);
    }
    for (const QuantizeJpeg& m : quantize_jpegs) {
        std::string n = m.name;
        // The names built here are the keys print_quantize_figures looks up, and the millisecond
        // unit is what its heading promises; change them together.
        benchmark::RegisterBenchmark(("LibraryRgb/" + n).c_str(), BM_LibraryRgb, &m)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LibraryQuantized/" + n).c_str(), BM_LibraryQuantized, &m)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OursQuantized/" + n).c_str(), BM_OursQuantized, &m)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OursAlone/" + n).c_str(), BM_OursAlone, &m)
            ->Unit(benchmark::kMillisecond);
    }
}

inline void print_quantize_figures(RatioReporter& reporter)
{
    auto& t = reporter.per_iteration;
    printf("\nms per 4000 x 3000 picture; the library's quantizer is its quantized decoding\n"
           "less its RGB decoding\n");
    printf("%-11s %9s %9s %9s %9s %9s %9s\n", "", "decoding", "library", "ours", "quantizer",
           "quantizer", "decoding");
    printf("%-11s %9s %9s %9s %9s %9s %9s\n", "", "RGB", "quantizer", "quantizer", "ratio", "ours",
           "ratio");
    for (const QuantizeJpeg& m : quantize_jpegs) {
        std::string n = m.name;
        double rgb = t["LibraryRgb/" + n], library = t["LibraryQuantized/" + n];
        double ours = t["OursQuantized/" + n], alone = t["OursAlone/" + n];
        // Looking up a name that was not run inserts a zero, so a picture with any of its four
        // benchmarks filtered out or failed is left out of the table.
        if (rgb == 0 || library == 0 || ours == 0 || alone == 0) {
            continue;
        }
        // With RGB decoding at 40 ms, the library's quantized decoding at 100, ours at 75 and our
        // quantizer alone at 30, the library's quantizer counts as 60, the quantizer ratio is 0.5
        // and the decoding ratio 0.75.
        printf("%-11s %9.1f %9.1f %9.1f %9.3f %9.1f %9.3f\n", m.name, rgb, library - rgb, alone,
               alone / (library - rgb), ours, ours / library);
    }
    printf("quantizer ratio: ours alone / the library's; decoding ratio: our quantized decoding "
           "/ the library's\n");
}
