// A full 1024 x 768 contact-sheet page of 200 x 150 MIVs with all three label
// lines (4 x 4 MIVs), drawn and saved as a Targa file with F9, in 256 colours
// and in HiColor.
#include "display/contact_sheet.h"
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/group_files.h"
#include "support/machine.h"
#include "support/targa_reader.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The group is written with this many records and the item count uses the same number, so one
// showing is one full page and the rate is MIVs per second.
constexpr int MIVS_A_PAGE = 16;
constexpr int MW = 200, MH = 150;

std::filesystem::path drive_root;

void start_machine()
{
    drive_root = make_temp_drive("vimbral-bench");
    if (drive_root.empty()) {
        std::abort();
    }
    start_headless_machine(drive_root, "BENCH");
    detect_video_modes(false);
    setup = SetupOptions{1, 1, 1, 0, 1, 1, 1};
    apply_mode_options();
    restore_text_mode();
    init_text_screen();
    screen_ready = true;
    if (!alloc_pixel_block()) {
        std::abort();
    }
    std::snprintf(group_path, sizeof group_path, "C:");
    targa_output_to_out(drive_root);
}

void stop_machine()
{
    close_group();
    dos_reset();
    std::filesystem::remove_all(drive_root);
}

// One page of MIVs, each a different gradient.
std::string gradient_record(const GroupHeader& h, int r)
{
    MivHeader m =
        miv_header("pic" + std::string(r < 10 ? "0" : "") + std::to_string(r) + ".jpg", "photos");
    m.image_width = MW;
    m.image_height = MH;
    m.pic_width = 1024;
    m.pic_height = 768;
    std::string pixels;
    for (int k = 0; k < MW * MH; ++k) {
        // The value rises by one to the right and downwards, wraps at 256 and starts 8 higher in
        // each next record: k = 450 in record 1 is x = 50, y = 2 and gives 60.
        int v = (k % MW + k / MW + r * 8) & 0xFF;
        pixels += char(v);
        // A colour group takes two bytes a pixel; v = 200 gives 200 and then 100, and the top bit
        // of the second byte stays clear.
        if (h.group_type == GROUP_COLOR) {
            pixels += char(v >> 1 & 0x7F);
        }
    }
    return miv_record(h, m, pixels);
}

void write_group(GroupType type, uint8_t display_mode)
{
    GroupHeader h = group_header(type, MW, MH, MIVS_A_PAGE);
    h.display_mode = display_mode;
    const uint8_t text[3] = {255, 255, 0}, box[3] = {40, 40, 160};
    memcpy(h.text_color, text, 3);
    memcpy(h.box_color, box, 3);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // open_group() is called.
    std::ofstream(drive_root / "bench.grp", std::ios::binary) << group_file(h, gradient_record);
    if (!open_group("BENCH")) {
        std::abort();
    }
}

void show_page(benchmark::State& state, GroupType type, uint8_t display_mode)
{
    start_machine();
    write_group(type, display_mode);
    int wait = 0;
    // The first wait of a showing is answered with F9 and the second with ESC, so wait has to go
    // back to 0 before each show_group(). The lambda refers to the local counter and is therefore
    // taken out again before this function returns.
    headless_on_wait([&wait] { headless_key(wait++ % 2 == 0 ? KEY_F9 : KEY_ESC); });
    for (auto _ : state) {
        wait = 0;
        show_group(nullptr);
        state.PauseTiming();
        // A good showing has exactly two waits and leaves the file behind. remove() returns false
        // when there is no such file, and deleting it here keeps an old file from passing as the
        // next iteration's result.
        bool saved = wait == 2 && std::filesystem::remove(drive_root / "out" / "vl00.tga");
        state.ResumeTiming();
        if (!saved) {
            state.SkipWithError("the page was not saved");
            break;
        }
    }
    headless_on_wait(nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()) * MIVS_A_PAGE);
    stop_machine();
}

void BM_ContactSheetPage1024x768x8(benchmark::State& state)
{
    show_page(state, GROUP_DITHERED, 4);
}

void BM_ContactSheetPage1024x768x16(benchmark::State& state)
{
    show_page(state, GROUP_COLOR, 2);
}

} // namespace

BENCHMARK(BM_ContactSheetPage1024x768x8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactSheetPage1024x768x16)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
