// Drawing a whole screen row by row through the banked window, as the
// viewer and the contact sheet do.
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "platform/memory.h"
#include "platform/video.h"
#include <benchmark/benchmark.h>

namespace {

void draw_screen(benchmark::State& state, uint16_t mode_code, uint32_t granularity_kb)
{
    reset_memory();
    VideoConfig config;
    config.granularity_kb = granularity_kb;
    video_configure(config);
    set_video_mode(mode_code);
    // Of the modes used here, 0x105 goes through the 8-bit calls and 0x116 through the 16-bit
    // ones.
    bool wide = mode_code >= 0x110;
    for (auto _ : state) {
        for (int16_t y = 0; y < int16_t(screen_height); ++y) {
            if (wide) {
                // The first pixel sets the position and the others continue from it, so x starts
                // at 1 below: a row of 1024 pixels is one put_pixel16() and 1023 put_next16()
                // calls.
                put_pixel16(0, y, uint16_t(y));
                for (int x = 1; x < screen_width; ++x) {
                    put_next16(uint16_t(x));
                }
            } else {
                put_pixel8(0, y, uint16_t(y));
                for (int x = 1; x < screen_width; ++x) {
                    put_next8(uint16_t(x));
                }
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * screen_width * screen_height);
}

void BM_Screen1024x768x8(benchmark::State& state)
{
    draw_screen(state, 0x105, 64);
}
// Same mode and same pixels as the benchmark above, so a difference between the two times comes
// from the 4 KB granularity.
void BM_Screen1024x768x8Granule4K(benchmark::State& state)
{
    draw_screen(state, 0x105, 4);
}
void BM_Screen1024x768x16(benchmark::State& state)
{
    draw_screen(state, 0x116, 64);
}

} // namespace

BENCHMARK(BM_Screen1024x768x8);
BENCHMARK(BM_Screen1024x768x8Granule4K);
BENCHMARK(BM_Screen1024x768x16);
BENCHMARK_MAIN();
