// The speed goals against libvips' vipsthumbnail in one run, on pictures of
// every kind made here (bench/goal_pictures.h): one 72 x 54 MIV of a
// dithered group per picture (make_miv_for_group, the program's default
// workers) next to `vipsthumbnail -s 72x54` run on the file, in pairs of
// runs taken in turn so that a busy machine slows both alike; the CPU time
// of a 12 MP baseline JPEG's MIV next to the library's full decoding plus
// our quantizer alone; a batch of 100 JPEGs and GIFs ("Add to group" with
// the workers the program chooses) next to one vipsthumbnail process given
// all of them; 16 AVIFs made by the workers at once; the time until a
// 12 MP HEIC and a 48 MP JPEG are shown whole; and the resident memory each
// making (and the batch) adds at its peak. Every figure is the median of its runs.
//
// It runs on the CPUs it may use, then again in a process of its own on
// two of them (as `taskset -c 0,1` would). --cpus=N runs on the first N
// allowed CPUs alone; --runs=N sets the pairs per figure (default 5);
// --no-memory leaves out the memory figures.
// VIMBRAL_BENCH_PICTURES names a folder where the pictures are kept between
// runs (they take a minute to make).
#include "display/viewer.h"
#include "goal_pictures.h"
#include "miv/group_miv.h"
#include "miv/making_ahead.h"
#include "platform/host.h"
#include "quantize_bench.h"
#include "readers/picture.h"
#include "store/group_store.h"
#include "support/giflib_writer.h"
#include "support/group_files.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int MIV_WIDTH = 72;
constexpr int MIV_HEIGHT = 54;
constexpr int BATCH_SIZE = 100;
constexpr int AVIF_BATCH_SIZE = 16;

int runs = 5;            // pairs of runs per figure
bool with_memory = true; // --no-memory leaves the memory figures out

enum Maker {
    JPEG_BASE,
    JPEG_PROG,
    JPEG_444,
    JPEG_24,
    JPEG_48,
    PNG_RGB,
    PNG_PAL,
    WEBP,
    HEIC,
    AVIF,
    GIF_BIG,
    GIF_SMALL
};

struct Picture {
    const char* label;
    const char* name; // as the program opens it; the host file is its lower case
    PicKind kind;
    Maker maker;
    int width, height;
    bool single; // in the table of single pictures
};

const Picture PICTURES[] = {
    {"JPEG 12 MP baseline", "BASE.JPG", PIC_KIND_JPEG, JPEG_BASE, 4000, 3000, true},
    {"JPEG 12 MP progressive", "PROG.JPG", PIC_KIND_JPEG, JPEG_PROG, 4000, 3000, true},
    {"JPEG 12 MP 4:4:4", "FULL.JPG", PIC_KIND_JPEG, JPEG_444, 4000, 3000, true},
    {"JPEG 24 MP", "P24.JPG", PIC_KIND_JPEG, JPEG_24, 6000, 4000, true},
    {"JPEG 48 MP", "P48.JPG", PIC_KIND_JPEG, JPEG_48, 8000, 6000, true},
    {"PNG 12 MP RGB", "RGB.PNG", PIC_KIND_PNG, PNG_RGB, 4032, 3024, true},
    {"PNG 12 MP palette", "PAL.PNG", PIC_KIND_PNG, PNG_PAL, 4032, 3024, true},
    {"WebP 12 MP", "PHOTO.WEB", PIC_KIND_WEBP, WEBP, 4032, 3024, true},
    {"HEIC 12 MP (512 grid)", "PHOTO.HEI", PIC_KIND_HEIF, HEIC, 4032, 3024, true},
    {"AVIF 12 MP", "PHOTO.AVF", PIC_KIND_HEIF, AVIF, 4032, 3024, true},
    {"GIF 4000x3000", "BIG.GIF", PIC_KIND_GIF, GIF_BIG, 4000, 3000, false},
    {"GIF 1024x768", "SMALL.GIF", PIC_KIND_GIF, GIF_SMALL, 1024, 768, false},
};

// The batch, again and again: of every ten pictures three baseline, three
// progressive and two 4:4:4 JPEGs, one large and one small GIF.
const Maker BATCH_PATTERN[] = {JPEG_BASE, JPEG_PROG, JPEG_444,  JPEG_BASE, JPEG_PROG,
                               JPEG_444,  JPEG_BASE, JPEG_PROG, GIF_BIG,   GIF_SMALL};

std::string lower(const char* name)
{
    std::string s = name;
    for (char& c : s) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

fs::path drive()
{
    return bench_machine();
}

fs::path on_drive(const char* name)
{
    return drive() / lower(name);
}

bool make_picture(const Picture& p, const fs::path& path)
{
    switch (p.maker) {
    case JPEG_BASE:
    case JPEG_24:
    case JPEG_48:
        return write_photo_jpeg(path, p.width, p.height, false, {2, 2});
    case JPEG_PROG:
        return write_photo_jpeg(path, p.width, p.height, true, {2, 2});
    case JPEG_444:
        return write_photo_jpeg(path, p.width, p.height, false, {1, 1});
    case PNG_RGB:
    case PNG_PAL:
        return write_photo_png(path, p.width, p.height, p.maker == PNG_PAL);
    case WEBP:
        return write_photo_webp(path, p.width, p.height);
    case HEIC:
        return write_photo_heic_grid(path, p.width, p.height);
    case AVIF:
        return write_photo_avif(path, p.width, p.height);
    case GIF_BIG:
    case GIF_SMALL: {
        std::minstd_rand noise(uint32_t(p.width));
        return write_giflib_gif(path.string(), p.width, p.height, [&](int x, int y) {
            return uint8_t((x / 16 + y / 24 + int(noise() % 24)) & 255);
        });
    }
    }
    return false;
}

// The kept folder's pictures, made where missing, linked onto drive C:.
std::vector<bool> present(std::size(PICTURES));

bool put_pictures(const fs::path& kept)
{
    std::error_code error;
    fs::create_directories(kept, error);
    for (size_t i = 0; i < std::size(PICTURES); ++i) {
        const Picture& p = PICTURES[i];
        fs::path file = kept / lower(p.name);
        present[i] = keep_picture(file, p.label,
                                  [&](const fs::path& path) { return make_picture(p, path); }) &&
                     link_picture(file, on_drive(p.name));
    }
    return true;
}

const Picture& picture_of(Maker m)
{
    return *std::find_if(std::begin(PICTURES), std::end(PICTURES),
                         [m](const Picture& p) { return p.maker == m; });
}

std::vector<AheadPicture> batch;
std::vector<std::string> batch_paths;
std::vector<AheadPicture> avif_batch; // the AVIF again and again, every worker on one

bool make_batch_files()
{
    int counts[std::size(PICTURES)] = {};
    for (int i = 0; i < BATCH_SIZE; ++i) {
        const Picture& p = picture_of(BATCH_PATTERN[i % std::size(BATCH_PATTERN)]);
        size_t n = size_t(&p - PICTURES);
        AheadPicture a{};
        std::snprintf(a.name, sizeof a.name, "%c%02d.%s", 'A' + char(n), counts[n]++,
                      p.kind == PIC_KIND_GIF ? "GIF" : "JPG");
        a.kind = p.kind;
        if (!link_picture(on_drive(p.name), on_drive(a.name))) {
            return false;
        }
        batch.push_back(a);
        batch_paths.push_back(on_drive(a.name).string());
    }
    const Picture& avif = picture_of(AVIF);
    for (int i = 0; i < AVIF_BATCH_SIZE && present[size_t(&avif - PICTURES)]; ++i) {
        AheadPicture a{};
        std::snprintf(a.name, sizeof a.name, "V%02d.AVF", i);
        a.kind = avif.kind;
        if (!link_picture(on_drive(avif.name), on_drive(a.name))) {
            return false;
        }
        avif_batch.push_back(a);
    }
    return true;
}

bool start_machine()
{
    if (!bench_making_machine()) {
        return false;
    }
    std::string header = group_file(group_header(GROUP_DITHERED, MIV_WIDTH, MIV_HEIGHT, 0));
    if (!write_picture_bytes(on_drive("BENCH.GRP"), header.data(), header.size())) {
        return false;
    }
    std::snprintf(group_path, sizeof group_path, "C:");
    return open_group("BENCH");
}

// --- Clocks and figures ---------------------------------------------------------

double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Timed {
    double wall = -1, cpu = -1; // seconds; -1 when it failed
};

template <typename Work> Timed timed(Work work)
{
    auto start = std::chrono::steady_clock::now();
    double cpu = process_cpu_seconds();
    bool ok = work();
    Timed t;
    if (ok) {
        t.cpu = process_cpu_seconds() - cpu;
        t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return t;
}

// Every run's seconds by figure name, for medians.
std::map<std::string, std::vector<double>> samples;

void keep(const std::string& name, double seconds)
{
    if (seconds >= 0) {
        samples[name].push_back(seconds);
    }
}

double median(const std::string& name)
{
    auto found = samples.find(name);
    if (found == samples.end() || found->second.empty()) {
        return -1;
    }
    std::vector<double> v = found->second;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// --- vipsthumbnail ---------------------------------------------------------------

std::string vips_out;

bool vips_found()
{
    return std::system("vipsthumbnail --version > /dev/null 2>&1") == 0;
}

// One vipsthumbnail process on the files: its wall time and the CPU time
// of its threads.
Timed run_vips(const std::vector<std::string>& files)
{
    std::string size = std::to_string(MIV_WIDTH) + "x" + std::to_string(MIV_HEIGHT);
    std::string out = vips_out + "/%s.jpg";
    std::vector<const char*> args = {"vipsthumbnail", "-s", size.c_str(), "-o", out.c_str()};
    for (const std::string& f : files) {
        args.push_back(f.c_str());
    }
    args.push_back(nullptr);
    Timed t;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr); // its warnings about colour profiles
        execvp(args[0], const_cast<char* const*>(args.data()));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return t;
    }
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return t;
}

bool have_vips = false;

// --- One picture, ours and vipsthumbnail's in turn -----------------------------------

void BM_Pair(benchmark::State& state, const Picture* p)
{
    std::vector<std::string> file = {on_drive(p->name).string()};
    make_miv_for_group(p->name, p->kind); // warm: its threads and memory once made
    for (auto _ : state) {
        Timed ours = timed([&] { return make_miv_for_group(p->name, p->kind) == 1; });
        if (ours.wall < 0) {
            state.SkipWithError("the making failed");
            break;
        }
        keep(std::string("ours/") + p->name, ours.wall);
        keep(std::string("ours-cpu/") + p->name, ours.cpu);
        if (have_vips) {
            Timed vips = run_vips(file);
            keep(std::string("vips/") + p->name, vips.wall);
            keep(std::string("vips-cpu/") + p->name, vips.cpu);
        }
        state.SetIterationTime(ours.wall);
    }
}

// --- CPU of one baseline JPEG next to the library's decoding and our quantizer ---

void BM_CpuAnchors(benchmark::State& state)
{
    const QuantizeJpeg& base = quantize_jpegs[0];
    std::vector<uint8_t> rgb;
    library_decode(base.bytes, false, [&](const uint8_t* row) {
        rgb.insert(rgb.end(), row, row + size_t(QUANTIZE_WIDTH) * 3);
    });
    JpegQuantizer q;
    make_colour_map(q, 3, true);
    std::vector<int16_t> errors(quantize_error_count(QUANTIZE_WIDTH, 3));
    std::vector<uint8_t> indexes(QUANTIZE_WIDTH);
    for (auto _ : state) {
        Timed decode = timed([&] {
            library_decode(base.bytes, false, sum_row);
            return true;
        });
        Timed quantize = timed([&] {
            start_quantizer(q, QUANTIZE_WIDTH, errors.data());
            for (int y = 0; y < QUANTIZE_HEIGHT; y++) {
                quantize_row(q, rgb.data() + size_t(y) * QUANTIZE_WIDTH * 3, indexes.data());
                sum_row(indexes.data());
            }
            return true;
        });
        keep("anchor/decode", decode.cpu);
        keep("anchor/quantize", quantize.cpu);
        state.SetIterationTime(decode.wall + quantize.wall);
    }
}

// --- The batch ---------------------------------------------------------------------

// As "Add to group" makes it: the workers ahead, the MIVs taken in list
// order, one the workers left made in its turn.
bool make_batch_of(std::vector<AheadPicture>& pictures)
{
    MakingAhead ahead(pictures.data(), int(pictures.size()), group_making_request("", 0));
    bool made = true;
    for (int i = 0; i < int(pictures.size()) && made; ++i) {
        int taken = take_made_ahead(ahead, i);
        if (taken == AHEAD_REDO) {
            taken = make_miv_for_group(pictures[size_t(i)].name, pictures[size_t(i)].kind) == 1
                        ? AHEAD_MADE
                        : AHEAD_STOPPED;
        }
        made = taken == AHEAD_MADE;
    }
    return made;
}

bool make_batch()
{
    return make_batch_of(batch);
}

void BM_BatchPair(benchmark::State& state)
{
    for (auto _ : state) {
        Timed ours = timed(make_batch);
        if (ours.wall < 0) {
            state.SkipWithError("the batch failed");
            break;
        }
        keep("ours/batch", ours.wall);
        if (have_vips) {
            keep("vips/batch", run_vips(batch_paths).wall);
        }
        state.SetIterationTime(ours.wall);
    }
}

// The AVIFs: what the AV1 decoder's threads cost when every worker runs one.
void BM_AvifBatch(benchmark::State& state)
{
    for (auto _ : state) {
        Timed ours = timed([] { return make_batch_of(avif_batch); });
        if (ours.wall < 0) {
            state.SkipWithError("the batch failed");
            break;
        }
        keep("ours/avif-batch", ours.wall);
        keep("ours-cpu/avif-batch", ours.cpu);
        state.SetIterationTime(ours.wall);
    }
}

// --- The picture on screen -----------------------------------------------------------

// The headless host, with a watch on presenting: the present before the
// viewer waits for a key (the whole picture drawn) notes the time and
// presses ESC, which ends the showing.
Host watching_host;
const Host* plain_host = nullptr;
bool watching = false;
std::chrono::steady_clock::time_point shown_at;

void watching_present(bool waiting)
{
    plain_host->present(waiting);
    if (watching && waiting) {
        watching = false;
        shown_at = std::chrono::steady_clock::now();
        headless_key(27);
    }
}

double time_on_screen(const Picture& p)
{
    watching = true;
    auto start = std::chrono::steady_clock::now();
    bool shown = show_picture(p.name, p.kind) == 1 && !watching;
    watching = false;
    return shown ? std::chrono::duration<double>(shown_at - start).count() : -1;
}

void BM_OnScreen(benchmark::State& state, const Picture* p)
{
    for (auto _ : state) {
        double seconds = time_on_screen(*p);
        if (seconds < 0) {
            state.SkipWithError("nothing was shown");
            break;
        }
        keep(std::string("shown/") + p->name, seconds);
        state.SetIterationTime(seconds);
    }
}

// --- Memory ----------------------------------------------------------------------------

long status_kib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            return std::atol(line.c_str() + length + 1);
        }
    }
    return -1;
}

// What `work` adds to the resident size at its peak, run in a child
// process so that nothing before it is counted (the peak is reset first).
template <typename Work> long added_peak_kib(Work work)
{
    int ends[2];
    if (pipe(ends) != 0) {
        return -1;
    }
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        malloc_trim(0); // what the parent freed is not reused unseen
        std::ofstream("/proc/self/clear_refs") << "5";
        long before = status_kib("VmRSS:");
        long added = work() ? status_kib("VmHWM:") - before : -1;
        _exit(write(ends[1], &added, sizeof added) == sizeof added ? 0 : 1);
    }
    close(ends[1]);
    long added = -1;
    if (pid < 0 || read(ends[0], &added, sizeof added) != sizeof added) {
        added = -1;
    }
    close(ends[0]);
    waitpid(pid, nullptr, 0);
    return added;
}

// --- Report ------------------------------------------------------------------------------

int allowed_cpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

const char* verdict(double ratio, double goal)
{
    return ratio < 0 ? "-" : ratio <= goal ? "met" : "NOT MET";
}

double ratio_of(double ours, double anchor)
{
    return ours > 0 && anchor > 0 ? ours / anchor : -1;
}

void print_ms(double seconds)
{
    if (seconds >= 0) {
        std::printf(" %9.1f", seconds * 1e3);
    } else {
        std::printf(" %9s", "-");
    }
}

void print_ratio(double ratio)
{
    if (ratio >= 0) {
        std::printf(" %7.2f", ratio);
    } else {
        std::printf(" %7s", "-");
    }
}

void report(int cpus)
{
    const double single_goal = cpus <= 2 ? 1.0 : 0.9;
    std::printf("\n== %d CPUs (the program's workers: %d); medians of %d paired runs ==\n", cpus,
                making_workers(), runs);
    std::printf("\nOne %dx%d MIV of a dithered group next to vipsthumbnail -s %dx%d on the "
                "file; ms (CPU: all threads)\n",
                MIV_WIDTH, MIV_HEIGHT, MIV_WIDTH, MIV_HEIGHT);
    std::printf("%-24s %9s %9s %7s %9s %9s  goal %.1f\n", "picture", "ours", "vips", "ratio",
                "ours CPU", "vips CPU", single_goal);
    for (size_t i = 0; i < std::size(PICTURES); ++i) {
        const Picture& p = PICTURES[i];
        if (!p.single || !present[i]) {
            continue;
        }
        double ours = median(std::string("ours/") + p.name);
        double vips = median(std::string("vips/") + p.name);
        std::printf("%-24s", p.label);
        print_ms(ours);
        print_ms(vips);
        print_ratio(ratio_of(ours, vips));
        print_ms(median(std::string("ours-cpu/") + p.name));
        print_ms(median(std::string("vips-cpu/") + p.name));
        std::printf("  %s\n", verdict(ratio_of(ours, vips), single_goal));
    }

    double cpu = median("ours-cpu/BASE.JPG");
    double decode = median("anchor/decode"), quantize = median("anchor/quantize");
    std::printf("\nCPU of one 12 MP baseline JPEG's MIV: %.1f ms; the library's full decoding "
                "%.1f ms + our quantizer alone %.1f ms = %.1f ms; ratio %.2f, goal 1.2: %s\n",
                cpu * 1e3, decode * 1e3, quantize * 1e3, (decode + quantize) * 1e3,
                ratio_of(cpu, decode + quantize), verdict(ratio_of(cpu, decode + quantize), 1.2));

    double batch = median("ours/batch"), vips_batch = median("vips/batch");
    double batch_goal = cpus <= 2 ? 0.6 : cpus >= 8 ? 0.1 : -1;
    std::printf("\nA batch of %d pictures (JPEGs and GIFs), %d workers: %.2f s; one "
                "vipsthumbnail process: %.2f s; ratio %.3f",
                BATCH_SIZE, making_workers(), batch, vips_batch, ratio_of(batch, vips_batch));
    if (batch_goal > 0) {
        std::printf(", goal %.1f: %s\n", batch_goal,
                    verdict(ratio_of(batch, vips_batch), batch_goal));
    } else {
        std::printf(" (goals are for 2 and for 8 or more CPUs)\n");
    }

    if (!avif_batch.empty()) {
        std::printf("\nA batch of %d AVIFs, %d workers: %.2f s, CPU %.2f s (one alone: %.0f ms)\n",
                    AVIF_BATCH_SIZE, making_workers(), median("ours/avif-batch"),
                    median("ours-cpu/avif-batch"), median("ours/PHOTO.AVF") * 1e3);
    }

    std::printf("\nShown full screen, until the whole picture is drawn:");
    for (const char* name : {"PHOTO.HEI", "P48.JPG"}) {
        double goal = std::strcmp(name, "P48.JPG") == 0 ? 0.150 : 0.400;
        double shown = median(std::string("shown/") + name);
        std::printf(" %s %.0f ms (goal %.0f: %s);", name, shown * 1e3, goal * 1e3,
                    shown < 0       ? "-"
                    : shown <= goal ? "met"
                                    : "NOT MET");
    }
    std::printf("\n");
}

void report_memory(int cpus)
{
    std::printf("\nResident memory added at the peak, KiB (a child process each):\n");
    for (size_t i = 0; i < std::size(PICTURES); ++i) {
        const Picture& p = PICTURES[i];
        if (!present[i]) {
            continue;
        }
        long kib = added_peak_kib([&] { return make_miv_for_group(p.name, p.kind) == 1; });
        std::printf("  %-24s %8ld\n", p.label, kib);
    }
    long batch_kib = added_peak_kib(make_batch);
    std::printf("  %-24s %8ld (%d CPUs, %d workers)\n", "batch of 100", batch_kib, cpus,
                making_workers());
}

// --- Running ------------------------------------------------------------------------------

void register_benchmarks()
{
    for (size_t i = 0; i < std::size(PICTURES); ++i) {
        const Picture& p = PICTURES[i];
        if (p.single && present[i]) {
            benchmark::RegisterBenchmark((std::string("Pair/") + p.name).c_str(), BM_Pair, &p)
                ->Iterations(runs)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("CpuAnchors", BM_CpuAnchors)
        ->Iterations(runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BatchPair", BM_BatchPair)
        ->Iterations(std::max(1, runs / 2))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    if (!avif_batch.empty()) {
        benchmark::RegisterBenchmark("AvifBatch", BM_AvifBatch)
            ->Iterations(std::max(1, runs / 2))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (Maker m : {HEIC, JPEG_48}) {
        const Picture& p = picture_of(m);
        if (present[size_t(&p - PICTURES)]) {
            benchmark::RegisterBenchmark((std::string("OnScreen/") + p.name).c_str(), BM_OnScreen,
                                         &p)
                ->Iterations(runs)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// The first `count` CPUs of those allowed, for this process and its children.
bool keep_cpus(int count)
{
    cpu_set_t allowed, chosen;
    CPU_ZERO(&chosen);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return false;
    }
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < count; ++c) {
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &chosen);
            ++n;
        }
    }
    return sched_setaffinity(0, sizeof chosen, &chosen) == 0;
}

// The same program on two CPUs, the pictures kept in `kept`.
void run_on_two_cpus(const fs::path& kept, int argc, char** argv)
{
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("VIMBRAL_BENCH_PICTURES", kept.c_str(), 1);
        std::vector<std::string> words = {argv[0], "--cpus=2", "--runs=" + std::to_string(runs)};
        for (int i = 1; i < argc; ++i) {
            words.emplace_back(argv[i]);
        }
        std::vector<char*> args;
        args.reserve(words.size() + 1);
        for (std::string& w : words) {
            args.push_back(w.data());
        }
        args.push_back(nullptr);
        execv("/proc/self/exe", args.data());
        _exit(127);
    }
    if (pid > 0) {
        waitpid(pid, nullptr, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int cpus = 0;
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--cpus=", 7) == 0) {
            cpus = std::atoi(argv[i] + 7);
        } else if (std::strcmp(argv[i], "--no-memory") == 0) {
            with_memory = false;
        } else if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (cpus > 0 && !keep_cpus(cpus)) {
        std::perror("sched_setaffinity");
        return 1;
    }
    const char* kept_env = std::getenv("VIMBRAL_BENCH_PICTURES");
    fs::path kept = kept_env && *kept_env ? fs::path(kept_env) : make_temp_drive("vimbral-goals");
    if (!start_machine()) {
        std::fprintf(stderr, "could not set up the machine\n");
        return 1;
    }
    plain_host = &host();
    watching_host = *plain_host;
    watching_host.present = watching_present;
    set_host(&watching_host);
    have_vips = vips_found();
    if (have_vips) {
        vips_out = make_temp_drive("vimbral-vips").string();
        have_vips = !vips_out.empty();
    } else {
        std::printf("vipsthumbnail is not there (libvips-tools): its figures are left out\n");
    }
    make_quantize_jpegs();
    if (!put_pictures(kept) || !make_batch_files()) {
        return 1;
    }
    int argc_rest = int(rest.size());
    benchmark::Initialize(&argc_rest, rest.data());
    int used = allowed_cpus();
    // Memory first: each child starts from a parent that has made nothing.
    if (with_memory) {
        report_memory(used);
    }
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report(used);
    close_group();
    bench_machine_remove();
    std::error_code error;
    if (!vips_out.empty()) {
        fs::remove_all(vips_out, error);
    }
    if (cpus == 0 && used > 2) {
        run_on_two_cpus(kept, argc, argv);
    }
    if (!kept_env || !*kept_env) {
        fs::remove_all(kept, error);
    }
    return 0;
}
