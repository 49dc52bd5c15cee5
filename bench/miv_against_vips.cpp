// How fast MIVs are made next to libvips' vipsthumbnail, in one run on
// pictures made here (4000 x 3000 baseline, progressive and 4:4:4 JPEGs,
// 4000 x 3000 and 1024 x 768 GIFs): our quantizer against the library's,
// and one 72 x 54 MIV of a dithered group per picture against a
// vipsthumbnail process per file. Without vipsthumbnail (libvips-tools)
// only our own figures are printed.
#include "miv/group_miv.h"
#include "quantize_bench.h"
#include "readers/picture.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/giflib_writer.h"
#include "support/group_files.h"
#include "textui/dialog.h"
#include "textui/text_screen.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MIV_WIDTH = 72;
constexpr int MIV_HEIGHT = 54;

struct Kind {
    const char* label;
    const char* name; // its one file, as the program opens it
    PicKind kind;
    int width, height;
    const QuantizeJpeg* jpeg; // the bytes of a JPEG; none for a GIF
};

const Kind KINDS[] = {
    {"JPEG 4000x3000 baseline", "BASE.JPG", PIC_KIND_JPEG, 4000, 3000, &quantize_jpegs[0]},
    {"JPEG 4000x3000 progressive", "PROG.JPG", PIC_KIND_JPEG, 4000, 3000, &quantize_jpegs[1]},
    {"JPEG 4000x3000 4:4:4", "FULL.JPG", PIC_KIND_JPEG, 4000, 3000, &quantize_jpegs[2]},
    {"GIF 4000x3000", "BIG.GIF", PIC_KIND_GIF, 4000, 3000, nullptr},
    {"GIF 1024x768", "SMALL.GIF", PIC_KIND_GIF, 1024, 768, nullptr},
};

std::string vips_out; // where vipsthumbnail writes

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

// Each kind's file.
bool make_pictures()
{
    for (const Kind& k : KINDS) {
        if (!(k.jpeg ? write_bytes(host_path(k.name), k.jpeg->bytes) : write_gif(k))) {
            std::fprintf(stderr, "could not write %s\n", k.name);
            return false;
        }
    }
    return true;
}

// The screen up and a dithered group of 72 x 54 MIVs open, as when the user
// adds pictures to it.
bool start_machine()
{
    bench_machine();
    restore_text_mode();
    init_text_screen();
    screen_ready = true;
    reset_dialogs();
    if (!alloc_pixel_block()) {
        return false;
    }
    setup.keep_aspect = 0;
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
    benchmark::Shutdown();
    close_group();
    bench_machine_remove();
    if (!vips_out.empty()) {
        std::error_code error;
        std::filesystem::remove_all(vips_out, error);
    }
    return 0;
}
