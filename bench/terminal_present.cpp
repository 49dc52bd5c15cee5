// Presenting frames as the terminal host does, into memory instead of the
// tty: a 1280 x 1024 picture in each of chafa's output modes (the goal is
// under 100 ms a frame) and text frames.
#include "host/graphics_present.h"
#include "host/text_render.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Times the turning of finished frames into terminal output, collected in a string that is cleared
// and reused on each round. present_picture builds one picture and opens the output before the
// timed loop, so only the rendering is measured. text_frames keeps one renderer throughout and
// either resets it before each frame or changes a single cell, which sets a full redraw against a
// small update.
const TermGeometry WINDOW{160, 50, 10, 20}; // a 1600 x 1000 pixel window

// The bits given to source must be those given to the constructor, since the buffer is sized and
// filled for one depth. The source points into this frame, which has to outlive it.
struct BigFrame {
    std::vector<uint8_t> pixels;
    uint8_t dac[256][3];
    BigFrame(int bits)
    {
        pixels.resize(size_t(1280) * 1024 * (bits / 8));
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 1280; ++x) {
                size_t i = size_t(y) * 1280 + x;
                if (bits == 8) {
                    // Both quotients run from 0 to 255, so the pattern can reach the whole
                    // palette.
                    pixels[i] = uint8_t((x / 5) ^ (y / 4));
                } else {
                    // Five bits each for x, y and their XOR, stored low byte first. At x = 1279, y
                    // = 0 the word is 31 << 10 | 31 = 0x7C1F, written as 1F 7C.
                    uint16_t w =
                        uint16_t((x * 31 / 1279) << 10 | (y * 31 / 1023) << 5 | ((x ^ y) & 31));
                    pixels[2 * i] = uint8_t(w);
                    pixels[2 * i + 1] = uint8_t(w >> 8);
                }
            }
        }
        for (int i = 0; i < 256; ++i) {
            // Palette entries have six bits, 0 to 63, as in a VGA DAC: entry 100 becomes 25, 11,
            // 38.
            dac[i][0] = uint8_t(i >> 2);
            dac[i][1] = uint8_t((i * 3 & 255) >> 2);
            dac[i][2] = uint8_t(63 - (i >> 2));
        }
    }
    FrameSource source(int bits) const
    {
        return FrameSource{pixels.data(), pixels.size(), 1280, 1024, bits, dac};
    }
};

void present_picture(benchmark::State& state, const char* setting, int bits)
{
    BigFrame frame(bits);
    // A made-up environment, ended by a null pointer like the real one, so the terminal the
    // benchmark is started from does not decide the mode. The strings are local because the array
    // needs writable characters.
    std::string term = "TERM=xterm-256color", colorterm = "COLORTERM=truecolor";
    std::string graphics = setting;
    char* environment[] = {term.data(), colorterm.data(), graphics.data(), nullptr};
    GraphicsOutput output;
    graphics_output_open(output, environment, false);
    std::string out;
    for (auto _ : state) {
        out.clear();
        render_picture(output, frame.source(bits), WINDOW, out);
        benchmark::DoNotOptimize(out.data());
    }
    // The size of the last frame, shown beside the time because the modes differ in how much they
    // send.
    state.counters["bytes"] = double(out.size());
    graphics_output_close(output);
}

void text_frames(benchmark::State& state, bool full)
{
    uint8_t cells[TEXT_CELL_BYTES];
    for (int i = 0; i < TEXT_CELL_BYTES; i += 2) {
        // i steps by two, a character byte and then its attribute, so this gives 20 different
        // characters, 0xB0 to 0xD6.
        cells[i] = uint8_t(0xB0 + i % 40);
        cells[i + 1] = uint8_t(i * 7);
    }
    TextRenderer renderer;
    renderer.colours = ColourKind::DIRECT;
    TextCursor cursor;
    std::string out;
    int n = 0;
    for (auto _ : state) {
        out.clear();
        if (full) {
            text_render_reset(renderer);
        } else {
            // Walks through the 2000 cells and flips the lowest bit of the character byte: round 3
            // changes offset 6. The next pass over the cells flips it back.
            cells[size_t(n++ % 2000) * 2] ^= 1; // one cell, as a moving list cursor would
        }
        render_text_frame(renderer, cells, cursor, out);
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(present_picture, symbols_8bit, "VIMBRAL_GRAPHICS=symbols", 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present_picture, sixel_8bit, "VIMBRAL_GRAPHICS=sixel", 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present_picture, sixel_16bit, "VIMBRAL_GRAPHICS=sixel", 16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present_picture, kitty_16bit, "VIMBRAL_GRAPHICS=kitty", 16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present_picture, iterm_16bit, "VIMBRAL_GRAPHICS=iterm", 16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(text_frames, full_redraw, true);
BENCHMARK_CAPTURE(text_frames, one_cell, false);
BENCHMARK_MAIN();
