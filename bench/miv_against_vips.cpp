// How fast MIVs are made next to libvips' vipsthumbnail, in one run on
// pictures made here (4000 x 3000 baseline, progressive and 4:4:4 JPEGs,
// 4000 x 3000 and 1024 x 768 GIFs): our quantizer against the library's,
// one 72 x 54 MIV of a dithered group per picture against a vipsthumbnail
// process per file, and a batch of 100 pictures made with 1, 2, 4 and all
// workers against one vipsthumbnail process given all 100 files. Without
// vipsthumbnail (libvips-tools) only our own figures are printed. Each
// batch runs once; --benchmark_repetitions=3 makes every figure a median.
#include "miv/group_miv.h"
#include "miv/making_ahead.h"
#include "quantize_bench.h"
#include "readers/picture.h"
#include "store/group_store.h"
#include "support/giflib_writer.h"
#include "support/group_files.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MIV_WIDTH = 72;
constexpr int MIV_HEIGHT = 54;

struct Kind {
    const char* label;
    const char* name; // its one file, as the program opens it
    char stem;        // first letter of its names in the batch
    PicKind kind;
    int width, height;
    const QuantizeJpeg* jpeg; // the bytes of a JPEG; none for a GIF
};

const Kind KINDS[] = {
    {"JPEG 4000x3000 baseline", "BASE.JPG", 'B', PIC_KIND_JPEG, 4000, 3000, &quantize_jpegs[0]},
    {"JPEG 4000x3000 progressive", "PROG.JPG", 'P', PIC_KIND_JPEG, 4000, 3000, &quantize_jpegs[1]},
    {"JPEG 4000x3000 4:4:4", "FULL.JPG", 'F', PIC_KIND_JPEG, 4000, 3000, &quantize_jpegs[2]},
    {"GIF 4000x3000", "BIG.GIF", 'G', PIC_KIND_GIF, 4000, 3000, nullptr},
    {"GIF 1024x768", "SMALL.GIF", 'S', PIC_KIND_GIF, 1024, 768, nullptr},
};

// The batch's kinds in list order, again and again: of every ten pictures
// three baseline, three progressive and two 4:4:4 JPEGs, one large and one
// small GIF.
const char BATCH_PATTERN[] = "BPFBPFBPGS";
constexpr int BATCH_SIZE = 100;

std::vector<AheadPicture> batch;
std::vector<std::string> batch_paths; // on the host, for vipsthumbnail
std::string vips_out;                 // where vipsthumbnail writes

std::string host_path(const char* name)
{
    std::string path = bench_machine() + "/";
    for (const char* c = name; *c; ++c) {
        path += char(std::tolower(static_cast<unsigned char>(*c)));
    }
    return path;
}

bool write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

// Smooth gradients with noise, so that LZW finds it no easier than a photo.
bool write_gif(const Kind& k)
{
    std::minstd_rand noise(uint32_t(k.width));
    return write_giflib_gif(host_path(k.name), k.width, k.height, [&](int x, int y) {
        return uint8_t((x / 16 + y / 24 + int(noise() % 24)) & 255);
    });
}

// Which of KINDS a batch name's first letter stands for.
size_t kind_index(char stem)
{
    size_t i = 0;
    while (i + 1 < std::size(KINDS) && KINDS[i].stem != stem) {
        ++i;
    }
    return i;
}

// Each kind's file, then the batch: copies of them under names of their own.
bool make_pictures()
{
    for (const Kind& k : KINDS) {
        if (!(k.jpeg ? write_bytes(host_path(k.name), k.jpeg->bytes) : write_gif(k))) {
            std::fprintf(stderr, "could not write %s\n", k.name);
            return false;
        }
    }
    int counts[std::size(KINDS)] = {};
    for (int i = 0; i < BATCH_SIZE; ++i) {
        char stem = BATCH_PATTERN[i % (sizeof BATCH_PATTERN - 1)];
        size_t n = kind_index(stem);
        const Kind& k = KINDS[n];
        AheadPicture p{};
        std::snprintf(p.name, sizeof p.name, "%c%02d.%s", stem, counts[n]++,
                      k.kind == PIC_KIND_GIF ? "GIF" : "JPG");
        p.kind = k.kind;
        std::error_code error;
        std::filesystem::copy_file(host_path(k.name), host_path(p.name), error);
        if (error) {
            std::fprintf(stderr, "could not copy %s: %s\n", k.name, error.message().c_str());
            return false;
        }
        batch.push_back(p);
        batch_paths.push_back(host_path(p.name));
    }
    return true;
}

// The screen up and a dithered group of 72 x 54 MIVs open, as when the user
// adds pictures to it.
bool start_machine()
{
    if (!bench_making_machine()) {
        return false;
    }
    if (!write_bytes(host_path("BENCH.GRP"),
                     group_file(group_header(GROUP_DITHERED, MIV_WIDTH, MIV_HEIGHT, 0)))) {
        return false;
    }
    std::snprintf(group_path, sizeof group_path, "C:");
    return open_group("BENCH");
}

// --- vipsthumbnail ---------------------------------------------------------

bool vips_found()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string tool = dirs.substr(start, end - start) + "/vipsthumbnail";
        if (end > start && access(tool.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// One vipsthumbnail process making 72 x 54 thumbnails of the files; its
// wall time from the fork to its end, or -1 when it failed.
double run_vips(const std::vector<std::string>& files)
{
    std::string size = std::to_string(MIV_WIDTH) + "x" + std::to_string(MIV_HEIGHT);
    std::string out = vips_out + "/%s.jpg";
    std::vector<const char*> args = {"vipsthumbnail", "-s", size.c_str(), "-o", out.c_str()};
    for (const std::string& f : files) {
        args.push_back(f.c_str());
    }
    args.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(args[0], const_cast<char* const*>(args.data()));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_Vips(benchmark::State& state, const std::vector<std::string>* files)
{
    for (auto _ : state) {
        double seconds = run_vips(*files);
        if (seconds < 0) {
            state.SkipWithError("vipsthumbnail failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// --- Ours --------------------------------------------------------------------

void BM_Miv(benchmark::State& state, const Kind* k)
{
    for (auto _ : state) {
        if (make_miv_for_group(k->name, k->kind) != 1) {
            state.SkipWithError("the making failed");
            break;
        }
    }
}

// FNV-1a over bytes, carried on from `hash`.
uint64_t fnv(uint64_t hash, const void* bytes, size_t length)
{
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        hash = (hash ^ b[i]) * 0x100000001b3u;
    }
    return hash;
}

// The MIVs each worker count made, as one hash, to see they are the same.
std::map<int, uint64_t> batch_hashes;

// The batch as "Add to group" makes it: the workers ahead, the MIVs taken
// strictly in list order, one the workers left made in its turn; `hash`
// covers the sizes and pixels of every MIV taken.
bool make_batch(uint64_t& hash)
{
    hash = 0xcbf29ce484222325u;
    MakingAhead ahead(batch.data(), int(batch.size()), group_making_request("", 0));
    bool made = true;
    for (int i = 0; i < int(batch.size()) && made; ++i) {
        int taken = take_made_ahead(ahead, i);
        if (taken == AHEAD_REDO) {
            taken = make_miv_for_group(batch[size_t(i)].name, batch[size_t(i)].kind) == 1
                        ? AHEAD_MADE
                        : AHEAD_STOPPED;
        }
        made = taken == AHEAD_MADE;
        // The sizes are what the making sets in the header; the names come
        // when the record is appended.
        const uint32_t sizes[] = {current_header.image_width, current_header.image_height,
                                  current_header.pic_width, current_header.pic_height};
        hash = fnv(hash, sizes, sizeof sizes);
        hash = fnv(hash, pixel_block, group.pixel_bytes);
    }
    return made;
}

void BM_Batch(benchmark::State& state, int workers)
{
    set_making_workers(workers);
    for (auto _ : state) {
        if (!make_batch(batch_hashes[workers])) {
            state.SkipWithError("the batch failed");
            batch_hashes.erase(workers);
            break;
        }
    }
    set_making_workers(0);
}

std::vector<int> worker_counts()
{
    std::vector<int> counts = {1, 2, 4, int(std::thread::hardware_concurrency())};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

std::string batch_name(int workers)
{
    return "Batch/workers:" + std::to_string(workers);
}

std::vector<std::vector<std::string>> single_files; // each kind's file alone

void register_benchmarks(bool vips)
{
    add_quantize_benchmarks();
    single_files.clear();
    for (const Kind& k : KINDS) {
        single_files.push_back({host_path(k.name)});
    }
    for (size_t i = 0; i < std::size(KINDS); ++i) {
        const Kind& k = KINDS[i];
        benchmark::RegisterBenchmark((std::string("Miv/") + k.name).c_str(), BM_Miv, &k)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        if (vips) {
            benchmark::RegisterBenchmark((std::string("Vips/") + k.name).c_str(), BM_Vips,
                                         &single_files[i])
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    // A batch takes seconds: once is enough to see the scale.
    for (int workers : worker_counts()) {
        benchmark::RegisterBenchmark(batch_name(workers).c_str(), BM_Batch, workers)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    if (vips) {
        benchmark::RegisterBenchmark("VipsBatch", BM_Vips, &batch_paths)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// --- Figures -------------------------------------------------------------------

double figure(RatioReporter& reporter, const std::string& name)
{
    auto found = reporter.per_iteration.find(name);
    return found == reporter.per_iteration.end() ? 0 : found->second;
}

// A time in ms (or s), and "-" for one not measured.
void print_time(double time)
{
    if (time > 0) {
        std::printf(" %8.1f", time);
    } else {
        std::printf(" %8s", "-");
    }
}

void print_ratio(double ours, double vips)
{
    if (ours > 0 && vips > 0) {
        std::printf(" %8.3f", ours / vips);
    }
    std::printf("\n");
}

void print_single(RatioReporter& reporter)
{
    std::printf("\nOne %d x %d MIV of a dithered group (make_miv_for_group) next to "
                "vipsthumbnail -s %dx%d, a process per file; ms\n",
                MIV_WIDTH, MIV_HEIGHT, MIV_WIDTH, MIV_HEIGHT);
    std::printf("%-27s %8s %8s %8s\n", "picture", "ours", "vips", "ratio");
    for (const Kind& k : KINDS) {
        double ours = figure(reporter, std::string("Miv/") + k.name);
        double vips = figure(reporter, std::string("Vips/") + k.name);
        std::printf("%-27s", k.label);
        print_time(ours);
        print_time(vips);
        print_ratio(ours, vips);
    }
    std::printf("goal: at most 1.0 x for the baseline JPEG\n");
}

void print_batch(RatioReporter& reporter)
{
    int counts[std::size(KINDS)] = {};
    for (const AheadPicture& p : batch) {
        counts[kind_index(p.name[0])]++;
    }
    std::printf("\nA batch of %d pictures, taken in list order:", BATCH_SIZE);
    for (size_t i = 0; i < std::size(KINDS); ++i) {
        std::printf("%s %d %s", i == 0 ? "" : ",", counts[i], KINDS[i].label);
    }
    std::printf("\n(each a copy of the file above), next to one vipsthumbnail process given "
                "all %d files;\n%u cores, the program's own count of workers %d\n",
                BATCH_SIZE, std::thread::hardware_concurrency(), making_workers());
    double vips = figure(reporter, "VipsBatch");
    std::printf("%-14s %8s %8s %8s  %s\n", "", "s", "ms/pic", "ratio", "MIVs as 1 worker's");
    for (int workers : worker_counts()) {
        double ours = figure(reporter, batch_name(workers));
        std::printf("%-14s",
                    (std::to_string(workers) + (workers == 1 ? " worker" : " workers")).c_str());
        print_time(ours / 1e3);
        print_time(ours / BATCH_SIZE);
        if (vips > 0 && ours > 0) {
            std::printf(" %8.3f", ours / vips);
        } else {
            std::printf(" %8s", "-");
        }
        bool both = batch_hashes.count(workers) && batch_hashes.count(1);
        std::printf("  %s\n", !both                                      ? "-"
                              : batch_hashes[workers] == batch_hashes[1] ? "same"
                                                                         : "DIFFERENT");
    }
    if (vips > 0) {
        std::printf("%-14s", "vipsthumbnail");
        print_time(vips / 1e3);
        print_time(vips / BATCH_SIZE);
        std::printf("\n");
    }
    std::printf("goal: at most 0.25 x with all workers on 8 or more cores\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (!start_machine()) {
        std::fprintf(stderr, "could not set up the machine\n");
        return 1;
    }
    bool vips = vips_found();
    if (vips) {
        vips_out = make_temp_drive("vimbral-vips").string();
        vips = !vips_out.empty();
    }
    if (!vips) {
        std::printf("vipsthumbnail is not there (libvips-tools): its comparisons are "
                    "skipped\n");
    }
    register_benchmarks(vips);
    if (!make_pictures()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_quantize_figures(reporter);
    print_single(reporter);
    print_batch(reporter);
    benchmark::Shutdown();
    close_group();
    bench_machine_remove();
    if (!vips_out.empty()) {
        std::error_code error;
        std::filesystem::remove_all(vips_out, error);
    }
    return 0;
}
