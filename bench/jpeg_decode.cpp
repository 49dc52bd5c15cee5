// Decoding one 4000 x 3000 JPEG through jpeg_decode and through the library
// directly, both quantizing to 256 colours in one pass with dithering.
#include "reader_bench.h"
#include "readers/jpeg.h"
#include "support/jpeg_writer.h"
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

constexpr int WIDTH = 4000;
constexpr int HEIGHT = 3000;
const char* const NAME = "BENCH.JPG";

uint64_t checksum;

// Samples one byte in 64, so both benchmarks carry the same small cost for looking at the rows.
int sum_sink(uint8_t* row, uint16_t length)
{
    for (int i = 0; i < length; i += 64) {
        checksum = checksum * 31 + row[i];
    }
    return 1;
}

std::string make_picture()
{
    std::string path = bench_machine() + "/bench.jpg";
    uint32_t r = 1;
    int noise = 0;
    write_jpeg_file(path, WIDTH, HEIGHT, 3, 85, [&](int x, int y, int c) {
        // The noise is drawn at channel 0 and kept for the pixel's other channels, so channel 0
        // must be asked for first. Channel 0 gets it added and channel 2 subtracted: at x = 1600,
        // y = 1200 with noise 5 the samples are 105, 158 and 88.
        if (c == 0) {
            r = r * 1103515245u + 12345u;
            noise = int(r >> 28);
        }
        return c == 0   ? uint8_t(x / 16 + noise)
               : c == 1 ? uint8_t(y / 12 + (x * y >> 15))
                        : uint8_t((x + y) / 30 - noise);
    });
    return path;
}

const std::string& picture()
{
    static std::string path = make_picture();
    return path;
}

void BM_JpegOurs(benchmark::State& state)
{
    picture();
    for (auto _ : state) {
        checksum = 0;
        if (jpeg_decode(NAME, sum_sink) != 1) {
            state.SkipWithError("decoding failed");
        }
    }
    state.counters["checksum"] = double(checksum % 1000000);
}

void BM_JpegLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        checksum = 0;
        FILE* in = fopen(picture().c_str(), "rb");
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr errors;
        // The error manager must be in place before jpeg_create_decompress(), which may already
        // report through it.
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, in);
        jpeg_read_header(&cinfo, TRUE);
        // jpeg_read_header() fills in default parameters and jpeg_start_decompress() acts on them,
        // so the quantizing choices have to be set between the two.
        cinfo.quantize_colors = TRUE;
        cinfo.two_pass_quantize = FALSE;
        cinfo.dither_mode = JDITHER_FS;
        cinfo.desired_number_of_colors = 256;
        jpeg_start_decompress(&cinfo);
        // output_width is settled by jpeg_start_decompress(), so the rows come after it. They hold
        // one palette index per pixel and belong to the image pool, so the library frees them.
        JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(j_common_ptr(&cinfo), JPOOL_IMAGE,
                                                     cinfo.output_width, cinfo.rec_outbuf_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            // The library may return fewer rows than asked for, so the loop goes by the n rows
            // delivered.
            int n = int(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(cinfo.rec_outbuf_height)));
            for (int i = 0; i < n; i++) {
                sum_sink(rows[i], uint16_t(cinfo.output_width));
            }
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        // Closed last, as the source manager reads from this stream until the decompression is
        // finished.
        fclose(in);
    }
    state.counters["checksum"] = double(checksum % 1000000);
}

BENCHMARK(BM_JpegOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibrary)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("BM_JpegOurs", "BM_JpegLibrary", "JPEG 4000x3000 decoding time");
    bench_machine_remove();
    benchmark::Shutdown();
}
