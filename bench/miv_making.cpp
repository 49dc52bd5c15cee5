// MIV makings from large GIF and JPEG pictures: the time of a whole making,
// the share of it the resampling takes next to the decoding, and the heap a
// making needs (which must not grow with the picture).
#include "host/headless.h"
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "readers/input_buffer.h"
#include "readers/picture.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/giflib_writer.h"
#include "support/jpeg_writer.h"
#include "support/machine.h"
#include "textui/dialog.h"
#include "textui/text_screen.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Times whole MIV makings from pictures written to a temporary drive C:, then reports their heap
// use, the gaps between rows and the cost of resampling alone. A measurement sets the size in the
// shared group record, then either calls the maker or repeats its steps by hand: read the
// picture's info, begin resampling, feed rows to a sink, flush, close the dialog, release the work
// areas. Row sinks are plain functions with no context argument, so results pass through globals
// and two measurements must not overlap.
struct Picture {
    const char* name; // as the program opens it
    PicKind kind;
    int width, height;
};

const Picture BIG_GIF{"BIG.GIF", PIC_KIND_GIF, 4000, 3000};
const Picture BIG_JPEG{"BIG.JPG", PIC_KIND_JPEG, 4000, 3000};
const Picture SMALL_GIF{"SMALL.GIF", PIC_KIND_GIF, 1000, 750};
const Picture SMALL_JPEG{"SMALL.JPG", PIC_KIND_JPEG, 1000, 750};
// The wide pictures have the width of the big ones and the height of the small ones, so the heap
// report can tell growth with width from growth with height.
const Picture WIDE_GIF{"WIDE.GIF", PIC_KIND_GIF, 4000, 750};
const Picture WIDE_JPEG{"WIDE.JPG", PIC_KIND_JPEG, 4000, 750};
// The slowest rows: the largest picture a MIV is made of, progressive 4:4:4.
const Picture TALL_JPEG{"TALL.JPG", PIC_KIND_JPEG, 4000, 4000};

// Host directory behind drive C:. start_machine sets it, make_picture writes into it and main
// removes it at the end.
std::filesystem::path drive_root;

// A photo-like picture: smooth gradients with some noise, so that neither
// LZW nor JPEG finds it unusually easy.
uint8_t sample(int x, int y, int channel, std::minstd_rand& noise)
{
    // Over 4000x3000 each channel climbs from 0 to 249: 3999/16, 2999/12 and 6998/28 all give 249.
    int base = channel == 0 ? x / 16 : channel == 1 ? y / 12 : (x + y) / 28;
    // The noise adds 0 to 23 and the sum wraps at 256, so 249 + 10 becomes 3. In the 4000-row
    // picture the second channel's base reaches 333 and wraps too.
    return uint8_t((base + int(noise() % 24)) & 255);
}

bool write_gif(const std::string& path, int width, int height)
{
    // A fixed seed gives the same noise on every run, so timings of different runs compare. The
    // lambda holds the generator by reference, so the sequence runs on from pixel to pixel.
    std::minstd_rand noise(1);
    return write_giflib_gif(path, width, height,
                            [&](int x, int y) { return sample(x, y, 0, noise); });
}

bool write_jpeg(const std::string& path, int width, int height)
{
    std::minstd_rand noise(2);
    return write_jpeg_file(path, width, height, 3, 85,
                           [&](int x, int y, int c) { return sample(x, y, c, noise); });
}

std::string lower(std::string name)
{
    for (char& c : name) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

bool write_progressive_jpeg(const std::string& path, int width, int height)
{
    std::minstd_rand noise(3);
    std::string bytes =
        encode_jpeg(width, height, 3, 85, true,
                    [&](int x, int y, int c) { return sample(x, y, c, noise); }, {1, 1});
    FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The file is closed even after a short write, and a failing close counts as failure because
    // buffered bytes may only reach the disk then.
    return out && std::fclose(out) == 0 && written;
}

bool make_picture(const Picture& p)
{
    std::string path = (drive_root / lower(p.name)).string();
    // Compares addresses, not contents: callers must pass the global itself, as a copy of
    // TALL_JPEG would be written by write_jpeg instead.
    if (&p == &TALL_JPEG) {
        return write_progressive_jpeg(path, p.width, p.height);
    }
    return p.kind == PIC_KIND_GIF ? write_gif(path, p.width, p.height)
                                  : write_jpeg(path, p.width, p.height);
}

// The machine as start-up leaves it, with a temporary directory as drive C:.
bool start_machine()
{
    drive_root = make_temp_drive("vimbral-bench");
    if (drive_root.empty()) {
        return false;
    }
    start_headless_machine(drive_root, "BENCH");
    restore_text_mode();
    init_text_screen();
    screen_ready = true;
    reset_dialogs();
    if (!alloc_pixel_block() || !alloc_input_buffer()) {
        return false;
    }
    // With 0 a making asks no aspect question, which nobody is here to answer.
    setup.keep_aspect = 0;
    return true;
}

void set_group(int width, int height)
{
    group.miv_width = uint16_t(width);
    group.miv_height = uint16_t(height);
}

int make(const Picture& p, bool colour)
{
    return colour ? make_colour_miv(p.name, p.kind) : make_grey_miv(p.name, p.kind);
}

// --- Whole makings -------------------------------------------------------

void BM_MakeMiv(benchmark::State& state, const Picture* p, int width, int height, bool colour)
{
    set_group(width, height);
    for (auto _ : state) {
        // Only 1 counts as success. SkipWithError does not leave the loop by itself, hence the
        // break.
        if (make(*p, colour) != 1) {
            state.SkipWithError("the making failed");
            break;
        }
    }
    // Counts source pixels, so the rate is comparable between MIV sizes. The cast comes first to
    // keep the product in 64 bits: 200 makings of 4000x3000 are already 2.4 billion.
    state.SetItemsProcessed(int64_t(state.iterations()) * p->width * p->height);
}

BENCHMARK_CAPTURE(BM_MakeMiv, gif_72x54_grey, &BIG_GIF, 72, 54, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeMiv, gif_200x150_colour, &BIG_GIF, 200, 150, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeMiv, jpeg_72x54_grey, &BIG_JPEG, 72, 54, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeMiv, jpeg_200x150_colour, &BIG_JPEG, 200, 150, true)
    ->Unit(benchmark::kMillisecond);

// --- Resampling next to decoding ---------------------------------------

int ignore_row(uint8_t*, uint16_t)
{
    return 1;
}

// Where capture_row puts its copies. decode_all points it at its caller's rows before decoding,
// and it must stay valid until the decoding ends.
std::vector<std::vector<uint8_t>>* captured_rows;

int capture_row(uint8_t* row, uint16_t length)
{
    // Copies the bytes, since the row is only borrowed for the call.
    captured_rows->emplace_back(row, row + length);
    return 1;
}

struct Decoded {
    std::vector<std::vector<uint8_t>> rows;
    PictureInfo info;
};

bool decode_all(const Picture& p, Decoded& out)
{
    captured_rows = &out.rows;
    bool ok = read_picture_info(p.name, p.kind) && decode_picture(p.name, p.kind, capture_row);
    // Keeps a copy of the global picture info, so that resample_rows can put it back whatever was
    // read in between.
    out.info = picture_info;
    // A picture cut short would make the resampling look too cheap, so every row must have
    // arrived.
    return ok && out.rows.size() == size_t(p.height);
}

// The sink and the flush over rows decoded beforehand: the resampling alone.
void resample_rows(const Decoded& d, bool colour)
{
    picture_info = d.info;
    if (!begin_resample(colour)) {
        return;
    }
    // The sinks take a writable row, so each gets a copy and the decoded rows stay intact for the
    // next run. No source row may be longer than info.width. The copying is part of the measured
    // time.
    std::vector<uint8_t> row(d.info.width);
    for (const std::vector<uint8_t>& source : d.rows) {
        std::memcpy(row.data(), source.data(), source.size());
        if (colour) {
            colour_row_sink(row.data(), uint16_t(source.size()));
        } else {
            grey_row_sink(row.data(), uint16_t(source.size()));
        }
    }
    flush_last_row(resample, colour);
    close_dialog();
    release_work_areas(resample);
}

double best_seconds(const std::function<void()>& work, int runs)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Keeps the fastest run, since other load on the machine can only lengthen one.
        best = std::min(best, took.count());
    }
    return best;
}

void compare_with_decoding(const Picture& p)
{
    Decoded d;
    if (!decode_all(p, d)) {
        std::printf("%s: could not be decoded\n", p.name);
        return;
    }
    // Decoding does not depend on the MIV's size, so it is timed once and serves all four sizes
    // below.
    double decoding = best_seconds([&p] { decode_picture(p.name, p.kind, ignore_row); }, 3);
    struct Size {
        int width, height;
        bool colour;
    };
    for (Size s :
         {Size{72, 54, false}, Size{72, 54, true}, Size{200, 150, false}, Size{200, 150, true}}) {
        set_group(s.width, s.height);
        double resampling = best_seconds([&d, s] { resample_rows(d, s.colour); }, 3);
        // The percentage is relative to decoding, not to the sum: 20 ms of resampling next to 80
        // ms of decoding prints 25%, though it is a fifth of both together.
        std::printf("%-9s %3dx%-3d %-6s decode %7.1f ms  resample %6.1f ms  = %4.1f%%\n", p.name,
                    s.width, s.height, s.colour ? "colour" : "grey", decoding * 1e3,
                    resampling * 1e3, 100 * resampling / decoding);
    }
}

// --- Heap used by one making ---------------------------------------------

size_t heap_in_use()
{
    struct mallinfo2 m = mallinfo2();
    // glibc counts blocks it maps directly in hblkhd and not in uordblks, so large buffers would
    // be missed without the second term.
    return m.uordblks + m.hblkhd;
}

size_t heap_base, heap_peak;
// The real sink that sampling_sink and timed_sink wrap. It must be set before decode_picture is
// given either of them.
RowSink measured_sink;

int sampling_sink(uint8_t* row, uint16_t length)
{
    int result = sink_row(measured_sink, row, length);
    heap_peak = std::max(heap_peak, heap_in_use());
    return result;
}

// The maker's steps, with the heap sampled after every row.
size_t making_heap(const Picture& p, bool colour)
{
    // The baseline is taken before the info is read, so what the reader and the resampler allocate
    // both count. A making that cannot start returns 0.
    heap_base = heap_peak = heap_in_use();
    measured_sink = colour ? colour_row_sink(resample) : grey_row_sink(resample);
    if (!read_picture_info(p.name, p.kind) || !begin_resample(colour)) {
        return 0;
    }
    decode_picture(p.name, p.kind, sampling_sink);
    flush_last_row(resample, colour);
    close_dialog();
    release_work_areas(resample);
    return heap_peak - heap_base;
}

void report_memory()
{
    set_group(200, 150);
    for (const Picture* p : {&SMALL_GIF, &WIDE_GIF, &BIG_GIF, &SMALL_JPEG, &WIDE_JPEG, &BIG_JPEG}) {
        for (bool colour : {false, true}) {
            std::printf("%-9s %4dx%-4d %-6s heap during the making: %8zu bytes\n", p->name,
                        p->width, p->height, colour ? "colour" : "grey", making_heap(*p, colour));
        }
    }
    struct rusage usage;
    // On Linux ru_maxrss is in KiB and is the highest value since the process started, so writing
    // the pictures and the benchmarks before this count as well.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident size of the whole run: %ld KiB\n", usage.ru_maxrss);
}

// --- Time between two key polls ------------------------------------------

using Clock = std::chrono::steady_clock;
std::vector<Clock::time_point> row_times;

int timed_sink(uint8_t* row, uint16_t length)
{
    int result = sink_row(measured_sink, row, length);
    // Stamped after the real sink returns, so the distance between two stamps covers decoding a
    // row as well as resampling it.
    row_times.push_back(Clock::now());
    return result;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The sinks poll the keyboard every `every` rows: the longest time over that
// many rows is how long an ESC can wait once the rows flow; before the first
// row only the library runs.
void report_poll_gaps(const Picture& p, size_t every)
{
    set_group(72, 54);
    measured_sink = grey_row_sink(resample);
    // The list is shared by all pictures reported, and stamps left from the one before would give
    // false gaps.
    row_times.clear();
    if (!read_picture_info(p.name, p.kind) || !begin_resample(false)) {
        return;
    }
    Clock::time_point start = Clock::now();
    decode_picture(p.name, p.kind, timed_sink);
    flush_last_row(resample, false);
    close_dialog();
    release_work_areas(resample);
    // A span over `every` rows needs one stamp more than that: with 16, at least 17 rows.
    if (row_times.size() <= every) {
        return;
    }
    Clock::duration row{}, span{};
    for (size_t i = 1; i < row_times.size(); ++i) {
        row = std::max(row, row_times[i] - row_times[i - 1]);
        if (i >= every) {
            // A sliding window: with `every` at 16 the first span runs from stamp 0 to stamp 16,
            // the next from 1 to 17, so the longest is found wherever it starts.
            span = std::max(span, row_times[i] - row_times[i - every]);
        }
    }
    std::printf("%-9s %4dx%-4d first row after %6.1f ms, longest row %5.2f ms, longest %zu rows "
                "%5.2f ms\n",
                p.name, p.width, p.height, ms(row_times[0] - start), ms(row), every, ms(span));
}

} // namespace

int main(int argc, char** argv)
{
    if (!start_machine()) {
        std::fprintf(stderr, "could not set up the machine\n");
        return 1;
    }
    // The list holds pointers to the globals themselves, which make_picture needs to recognise
    // TALL_JPEG.
    for (const Picture* p :
         {&BIG_GIF, &BIG_JPEG, &SMALL_GIF, &SMALL_JPEG, &WIDE_GIF, &WIDE_JPEG, &TALL_JPEG}) {
        if (!make_picture(*p)) {
            std::fprintf(stderr, "could not write %s\n", p->name);
            return 1;
        }
    }
    // Takes the library's own flags out of the arguments. A filter given there limits only the
    // registered benchmarks; the reports below run regardless.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n");
    report_memory();
    std::printf("\nKey polls every 16 rows of a grey 72x54 making:\n");
    for (const Picture* p : {&BIG_GIF, &BIG_JPEG, &TALL_JPEG}) {
        report_poll_gaps(*p, 16);
    }
    std::printf("\nResampling over decoded rows next to decoding alone (best of 3):\n");
    compare_with_decoding(BIG_GIF);
    compare_with_decoding(BIG_JPEG);
    std::filesystem::remove_all(drive_root);
    return 0;
}
