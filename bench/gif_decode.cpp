// Decoding one 4000 x 3000 GIF with the program's decoder and with giflib.
#include "reader_bench.h"
#include "readers/gif.h"
#include <vector>
#ifdef HAVE_GIFLIB
#include "support/giflib_writer.h"
#endif

namespace {

constexpr int WIDTH = 4000;
constexpr int HEIGHT = 3000;
const char* const NAME = "BENCH.GIF";

uint64_t checksum;

// Reads one byte in 64, so a row of 4000 pixels costs 63 steps and adds little to the decoding
// time. Multiplying by 31 makes the sum depend on the order of the bytes, so swapped rows change
// it too.
int sum_sink(uint8_t* row, uint16_t length)
{
    for (int i = 0; i < length; i += 64) {
        checksum = checksum * 31 + row[i];
    }
    return 1;
}

#ifdef HAVE_GIFLIB

// A picture of smooth areas with some noise, as a reduced photo has.
std::string make_picture()
{
    std::string path = bench_machine() + "/bench.gif";
    // A fixed start value gives the same noise, and so the same picture, in each run. About one
    // pixel in eight gets 0 to 15 added.
    uint32_t r = 1;
    write_giflib_gif(path, WIDTH, HEIGHT, [&](int x, int y) {
        r = r * 1103515245u + 12345u;
        int noise = (r >> 16) % 8 == 0 ? int(r >> 28) : 0;
        return uint8_t((x / 9 + y / 7 + (x * y >> 14) + noise) & 0xFF);
    });
    return path;
}

const std::string& picture()
{
    static std::string path = make_picture();
    return path;
}

void BM_GifOurs(benchmark::State& state)
{
    // Writes the picture before the timing starts; the returned path is not needed, as
    // gif_decode() is given NAME.
    picture();
    for (auto _ : state) {
        // Starting from 0 each time makes the counter the sum of one decoding, whatever the
        // iteration count, so it can be compared with the other benchmark's.
        checksum = 0;
        if (gif_decode(NAME, sum_sink) != 1) {
            state.SkipWithError("decoding failed");
        }
    }
    state.counters["checksum"] = double(checksum % 1000000);
}

void BM_GifGiflib(benchmark::State& state)
{
    std::vector<GifPixelType> line(WIDTH);
    for (auto _ : state) {
        checksum = 0;
        int error = 0;
        GifFileType* gif = DGifOpenFileName(picture().c_str(), &error);
        GifRecordType type;
        do {
            DGifGetRecordType(gif, &type);
        } while (type != IMAGE_DESC_RECORD_TYPE);
        // Reads the image descriptor and prepares the decoder, so it has to come before the first
        // DGifGetLine().
        DGifGetImageDesc(gif);
        for (int y = 0; y < HEIGHT; y++) {
            DGifGetLine(gif, line.data(), WIDTH);
            sum_sink(line.data(), WIDTH);
        }
        DGifCloseFile(gif, &error);
    }
    state.counters["checksum"] = double(checksum % 1000000);
}

BENCHMARK(BM_GifOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifGiflib)->Unit(benchmark::kMillisecond);

#endif

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("BM_GifOurs", "BM_GifGiflib", "GIF 4000x3000 decoding time");
    bench_machine_remove();
    benchmark::Shutdown();
}
