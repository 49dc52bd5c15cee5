// The PIC panel's listing of one directory: its searches for directories and
// for each kind of picture, over 200 pictures of every kind among 1000 other
// files (half of all names long, so aliased), over a photo library's folder
// of 10000 pictures among 5000 other files (all listed, the list's limit),
// and over a small directory.
#include "panels/detail/pic_state.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "support/machine.h"
#include "textui/text_screen.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path drive_root;

// Extensions of the pictures made, in turn.
const char* const PICTURE_ENDINGS[] = {"jpg", "jpeg", "gif", "png", "webp", "heic", "avif", "JPG"};
const char* const OTHER_ENDINGS[] = {"xmp", "txt", "mp4", "json", "pdf"};

void write_bytes(const std::filesystem::path& path, size_t count)
{
    std::ofstream out(path, std::ios::binary);
    out << std::string(count, 'x');
}

// The directory C:\<name> with `pictures` pictures and `others` other files.
std::string make_directory(const char* name, int pictures, int others)
{
    std::filesystem::path dir = drive_root / name;
    std::string dos_dir = std::string("C:\\") + name;
    if (!std::filesystem::create_directories(dir)) {
        return dos_dir; // made by an earlier run of the benchmark
    }
    char file[64];
    for (int i = 0; i < pictures; ++i) {
        const char* ending = PICTURE_ENDINGS[i % std::size(PICTURE_ENDINGS)];
        if (i % 2 == 0) {
            snprintf(file, sizeof file, "IMG_%04d.%s", i, ending);
        } else {
            snprintf(file, sizeof file, "PXL_20240612_%06d.%s", i, ending);
        }
        write_bytes(dir / file, 100 + size_t(i));
    }
    for (int i = 0; i < others; ++i) {
        const char* ending = OTHER_ENDINGS[i % std::size(OTHER_ENDINGS)];
        if (i % 2 == 0) {
            snprintf(file, sizeof file, "doc%05d.%s", i, ending);
        } else {
            snprintf(file, sizeof file, "notes about day %d.%s", i, ending);
        }
        write_bytes(dir / file, 10);
    }
    return dos_dir;
}

void start_machine()
{
    drive_root = make_temp_drive("vimbral-bench");
    if (drive_root.empty()) {
        std::abort();
    }
    start_headless_machine(drive_root, "BENCH");
    restore_text_mode();
    init_text_screen();
    screen_ready = true;
    if (!alloc_pic_entries()) {
        std::abort();
    }
}

void list_directory(benchmark::State& state, const char* name)
{
    std::string dir = make_directory(name, int(state.range(0)), int(state.range(1)));
    if (dos_chdir(dir.c_str()) != DOS_OK) {
        state.SkipWithError("the directory cannot be entered");
        return;
    }
    list_pics(); // the aliases are handed out once, as on a first visit
    for (auto _ : state) {
        list_pics();
        benchmark::DoNotOptimize(pic_list.count);
    }
    state.counters["listed"] = pic_list.count;
    state.SetItemsProcessed(int64_t(state.iterations()) * (state.range(0) + state.range(1)));
}

void BM_ListPics(benchmark::State& state)
{
    const char* name = state.range(0) >= MAX_LISTED ? "LIBRARY"
                       : state.range(1) > 0         ? "PHOTOS"
                                                    : "FEW";
    list_directory(state, name);
}

} // namespace

BENCHMARK(BM_ListPics)
    ->ArgNames({"pictures", "others"})
    ->Args({200, 1000})
    ->Args({MAX_LISTED, 5000})
    ->Args({20, 0})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    start_machine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dos_reset();
    std::filesystem::remove_all(drive_root);
    return 0;
}
