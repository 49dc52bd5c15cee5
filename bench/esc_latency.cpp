// How soon ESC (or any key, for a showing) is answered while a 48 MP
// picture is being decoded: the time from the key pressed, 150 ms into the
// command, to the command's end. "Add to group" with one worker (the
// making on the main thread) and with eight (the owner's wait, then the
// stop of the workers when the command's scope ends), and the picture shown
// full screen. Pictures of every kind whose library decodes them whole
// (HEIC as a grid of tiles, AVIF, an interlaced PNG, an animated WebP) and,
// beside them, those decoded row by row (a progressive JPEG, a lossless
// WebP, a plain PNG). The goal is 100 ms.
//
// VIMBRAL_BENCH_PICTURES names a folder where the pictures are kept between
// runs (making them takes a few minutes); --runs=N sets the runs per figure
// (default 3), --key-ms=N when the key comes.
#include "display/viewer.h"
#include "goal_pictures.h"
#include "miv/group_miv.h"
#include "miv/making_ahead.h"
#include "platform/host.h"
#include "reader_bench.h"
#include "readers/decode_aside.h"
#include "readers/picture.h"
#include "store/group_store.h"
#include "support/group_files.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int MIV_WIDTH = 72;
constexpr int MIV_HEIGHT = 54;
constexpr int WIDTH = 8064, HEIGHT = 6048; // 48 MP, a phone's largest
std::chrono::milliseconds key_after{150};
constexpr int WORKERS = 8;

int runs = 3;

enum Maker {
    HEIC,
    AVIF,
    PNG_INTERLACED,
    WEBP_ANIMATED,
    JPEG_PROGRESSIVE,
    WEBP_LOSSLESS,
    PNG_PLAIN
};

struct Picture {
    const char* label;
    const char* name; // as the program opens it; the host file is its lower case
    PicKind kind;
    Maker maker;
};

const Picture PICTURES[] = {
    {"HEIC (512 grid)", "PHOTO.HEI", PIC_KIND_HEIF, HEIC},
    {"AVIF", "PHOTO.AVF", PIC_KIND_HEIF, AVIF},
    {"PNG interlaced", "INTER.PNG", PIC_KIND_PNG, PNG_INTERLACED},
    {"WebP animated", "ANIM.WEB", PIC_KIND_WEBP, WEBP_ANIMATED},
    {"JPEG progressive", "PROG.JPG", PIC_KIND_JPEG, JPEG_PROGRESSIVE},
    {"WebP lossless", "LOSS.WEB", PIC_KIND_WEBP, WEBP_LOSSLESS},
    {"PNG plain", "PLAIN.PNG", PIC_KIND_PNG, PNG_PLAIN},
};

std::string lower(const char* name)
{
    std::string s = name;
    for (char& c : s) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

fs::path on_drive(const std::string& name)
{
    return fs::path(bench_machine()) / lower(name.c_str());
}

bool run_tool(const std::string& command)
{
    return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

std::string in_quotes(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The tools' pictures start from a plain PNG of the same photo: `command`
// gives the tool's command line from the PNG and the picture.
template <typename Command> bool through_png(const fs::path& path, Command command)
{
    fs::path png = path;
    png += ".png";
    bool made = write_photo_png(png, WIDTH, HEIGHT, false) && run_tool(command(in_quotes(png)));
    std::error_code error;
    fs::remove(png, error);
    return made;
}

bool make_picture(const Picture& p, const fs::path& path)
{
    std::string out = in_quotes(path);
    switch (p.maker) {
    case HEIC:
        return write_photo_heic_grid(path, WIDTH, HEIGHT);
    case AVIF:
        return write_photo_avif(path, WIDTH, HEIGHT);
    case PNG_INTERLACED:
        return through_png(path, [&](const std::string& png) {
            return "vips copy " + png + " " + in_quotes(path.string() + ".i.png") +
                   "[interlace] && mv " + in_quotes(path.string() + ".i.png") + " " + out;
        });
    case WEBP_ANIMATED: // two lossless frames (the photo, then mirrored), the slowest kind
        return through_png(path, [&](const std::string& png) {
            std::string mirrored = in_quotes(path.string() + ".m.png");
            return "vips flip " + png + " " + mirrored + " horizontal && img2webp -lossless -m 0 " +
                   "-q 10 " + png + " " + mirrored + " -o " + out + " && rm " + mirrored;
        });
    case JPEG_PROGRESSIVE:
        return write_photo_jpeg(path, WIDTH, HEIGHT, true, {2, 2});
    case WEBP_LOSSLESS:
        return through_png(path, [&](const std::string& png) {
            return "cwebp -quiet -lossless -m 0 -q 10 " + png + " -o " + out;
        });
    case PNG_PLAIN:
        return write_photo_png(path, WIDTH, HEIGHT, false);
    }
    return false;
}

std::vector<bool> present(std::size(PICTURES));

void put_pictures(const fs::path& kept)
{
    std::error_code error;
    fs::create_directories(kept, error);
    for (size_t i = 0; i < std::size(PICTURES); ++i) {
        const Picture& p = PICTURES[i];
        fs::path file = kept / lower(p.name);
        if (!keep_picture(file, p.label,
                          [&](const fs::path& path) { return make_picture(p, path); })) {
            continue;
        }
        // The workers' copies: one name each, as marked PICs have.
        bool linked = true;
        for (int w = 0; w <= WORKERS; ++w) {
            std::string name = w == 0 ? p.name : std::string(1, char('A' + w)) + p.name;
            linked = link_picture(file, on_drive(name)) && linked;
        }
        present[i] = linked;
    }
}

// --- The key, pressed at a set time --------------------------------------------------

// The headless host, with a key that comes at `key_at`: the program sees
// it at its next look at the keyboard, as it would a key typed then.
Host keying_host;
const Host* plain_host = nullptr;
bool key_armed = false;
bool key_early = false; // the program waited for a key before it was pressed
Clock::time_point key_at;

void keying_wait_input(int timeout_ms)
{
    if (key_armed && (timeout_ms != 0 || Clock::now() >= key_at)) {
        key_early = Clock::now() < key_at;
        key_armed = false;
        headless_key(27);
    }
    plain_host->wait_input(timeout_ms);
}

// Milliseconds from the key to the end of `command`; -1 when the command
// ended (or waited for a key) before the key came.
template <typename Command> double key_latency_ms(Command command)
{
    key_early = false;
    key_at = Clock::now() + key_after;
    key_armed = true;
    command();
    Clock::time_point end = Clock::now();
    bool before = key_armed || key_early;
    key_armed = false;
    // What was left to finish out of sight, before the next run.
    finish_decodes_aside();
    return before ? -1 : std::chrono::duration<double, std::milli>(end - key_at).count();
}

void report(benchmark::State& state, double ms)
{
    if (ms < 0) {
        state.SkipWithError("the command ended before the key came");
        return;
    }
    state.SetIterationTime(ms / 1000);
    state.counters["max_ms"] = std::max(state.counters["max_ms"].value, ms);
}

// --- The commands ---------------------------------------------------------------------

void BM_AddOneWorker(benchmark::State& state, const Picture* p)
{
    set_making_workers(1);
    for (auto _ : state) {
        report(state, key_latency_ms([&] { make_miv_for_group(p->name, p->kind); }));
    }
}

// As "Add to group" with eight workers: the owner waits for the first
// picture's making, and the workers stop when the scope of the command ends.
void BM_AddEightWorkers(benchmark::State& state, const Picture* p)
{
    set_making_workers(WORKERS);
    std::vector<AheadPicture> pictures(WORKERS);
    for (int w = 0; w < WORKERS; ++w) {
        std::snprintf(pictures[size_t(w)].name, sizeof pictures[size_t(w)].name, "%c%s", 'B' + w,
                      p->name);
        pictures[size_t(w)].kind = p->kind;
    }
    for (auto _ : state) {
        report(state, key_latency_ms([&] {
                   MakingAhead ahead(pictures.data(), WORKERS, group_making_request("", 0));
                   take_made_ahead(ahead, 0);
               }));
    }
    set_making_workers(1);
}

void BM_Show(benchmark::State& state, const Picture* p)
{
    for (auto _ : state) {
        report(state, key_latency_ms([&] { show_picture(p->name, p->kind); }));
    }
}

bool start_machine()
{
    if (!bench_making_machine()) {
        return false;
    }
    std::string header = group_file(group_header(GROUP_DITHERED, MIV_WIDTH, MIV_HEIGHT, 0));
    if (!write_picture_bytes(on_drive("ESC.GRP"), header.data(), header.size())) {
        return false;
    }
    std::snprintf(group_path, sizeof group_path, "C:");
    return open_group("ESC");
}

void register_benchmarks()
{
    using Run = void (*)(benchmark::State&, const Picture*);
    const std::pair<const char*, Run> commands[] = {
        {"AddOneWorker/", BM_AddOneWorker},
        {"AddEightWorkers/", BM_AddEightWorkers},
        {"Show/", BM_Show},
    };
    for (const auto& [label, run] : commands) {
        for (size_t i = 0; i < std::size(PICTURES); ++i) {
            const Picture& p = PICTURES[i];
            if (present[i]) {
                benchmark::RegisterBenchmark((std::string(label) + p.name).c_str(), run, &p)
                    ->Iterations(runs)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else if (std::strncmp(argv[i], "--key-ms=", 9) == 0) {
            key_after = std::chrono::milliseconds(std::max(0, std::atoi(argv[i] + 9)));
        } else {
            rest.push_back(argv[i]);
        }
    }
    const char* kept_env = std::getenv("VIMBRAL_BENCH_PICTURES");
    fs::path kept = kept_env && *kept_env ? fs::path(kept_env) : make_temp_drive("vimbral-esc");
    if (!start_machine()) {
        std::fprintf(stderr, "could not set up the machine\n");
        return 1;
    }
    plain_host = &host();
    keying_host = *plain_host;
    keying_host.wait_input = keying_wait_input;
    set_host(&keying_host);
    put_pictures(kept);
    int argc_rest = int(rest.size());
    benchmark::Initialize(&argc_rest, rest.data());
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_machine_remove();
    return 0;
}
