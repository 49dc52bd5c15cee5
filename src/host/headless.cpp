// The headless host for tests and for runs without a terminal.
#include "host/headless.h"
#include "host/key_word.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/video.h"
#include <cstdio>

namespace {

// These three variables are the host's whole state between calls; headless_install resets them, so
// a test installs the host first and sets its callback and keys afterwards.
std::string captured_stdout;
std::function<void()> wait_callback;
int waits = 0;

void headless_present(bool waiting)
{
    if (waiting) {
        ++waits;
    }
}

void headless_wait_input(int timeout_ms)
{
    // A timeout of 0 is a poll and returns at once. With any other value no time passes: the
    // callback gets one chance to queue a key, and if the queue is still empty the throw unwinds
    // to the test instead of hanging it.
    if (timeout_ms != 0 && keyboard_empty()) {
        if (wait_callback) {
            wait_callback();
        }
        if (keyboard_empty()) {
            throw HeadlessOutOfKeys{};
        }
    }
}

void headless_write_stdout(const char* text, size_t length)
{
    captured_stdout.append(text, length);
}

[[noreturn]] void headless_exit(int code)
{
    // Throwing keeps the test process alive and still never returns to the caller, as [[noreturn]]
    // demands.
    throw HeadlessExit{code};
}

const Host headless_host{headless_present, headless_wait_input, headless_write_stdout,
                         headless_exit};

const uint8_t* cell(int x, int y)
{
    // A cell is two bytes, character then attribute, in rows of 80: x = 1, y = 2 gives offset (160
    // + 1) * 2 = 322. Coordinates are not checked here.
    return far_ptr(TEXT_SCREEN_SEG, uint16_t((y * 80 + x) * 2));
}

} // namespace

void headless_install()
{
    set_host(&headless_host);
    captured_stdout.clear();
    wait_callback = nullptr;
    waits = 0;
    keyboard_clear();
}

void headless_key(int key_code)
{
    keyboard_push(bios_word_of_key(key_code));
}

void headless_keys(std::initializer_list<int> key_codes)
{
    for (int k : key_codes) {
        headless_key(k);
    }
}

void headless_type(const std::string& text)
{
    // Taken as unsigned, bytes above 127 stay key codes 128..255 instead of turning negative.
    for (unsigned char c : text) {
        headless_key(c);
    }
}

void headless_on_wait(std::function<void()> callback)
{
    wait_callback = std::move(callback);
}

std::string headless_text(int x, int y, int width, int height)
{
    std::string out;
    for (int r = y; r < y + height; ++r) {
        // The separator goes before each row but the first, so the text has no trailing newline.
        if (r > y) {
            out += '\n';
        }
        for (int c = x; c < x + width; ++c) {
            out += cp437_utf8(cell(c, r)[0]);
        }
    }
    return out;
}

std::string headless_row(int row)
{
    return headless_text(0, row, 80, 1);
}

std::string headless_screen()
{
    return headless_text(0, 0, 80, 25);
}

uint8_t headless_char(int x, int y)
{
    return cell(x, y)[0];
}

uint8_t headless_attr(int x, int y)
{
    return cell(x, y)[1];
}

std::string headless_take_stdout()
{
    std::string out;
    out.swap(captured_stdout);
    return out;
}

int headless_waits()
{
    return waits;
}

uint16_t headless_pixel(int x, int y)
{
    if (!video.graphics || x < 0 || y < 0 || x >= video.width || y >= video.height) {
        return 0;
    }
    uint32_t i = uint32_t(y) * video.width + uint32_t(x);
    if (video.bits == 8) {
        return video.vram[i];
    }
    // The low byte comes first: 0x1F, 0x7C reads as 0x7C1F.
    return uint16_t(video.vram[2 * size_t(i)] | video.vram[2 * size_t(i) + 1] << 8);
}

bool headless_save_frame(const std::string& path)
{
    if (!video.graphics) {
        return false;
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    fprintf(f, "P6\n%d %d\n255\n", video.width, video.height);
    uint32_t pixels = uint32_t(video.width) * video.height;
    for (uint32_t i = 0; i < pixels; ++i) {
        uint8_t rgb[3];
        if (video.bits == 8) {
            const uint8_t* d = video.dac[video.vram[i]];
            for (int k = 0; k < 3; ++k) {
                // Repeating the top two bits at the bottom stretches 0..63 over 0..255: 63 gives
                // 252 | 3 = 255.
                rgb[k] = uint8_t(d[k] << 2 | d[k] >> 4);
            }
        } else {
            uint16_t w = uint16_t(video.vram[2 * size_t(i)] | video.vram[2 * size_t(i) + 1] << 8);
            rgb[0] = uint8_t((w >> 10 & 31) << 3);
            rgb[1] = uint8_t((w >> 5 & 31) << 3);
            rgb[2] = uint8_t((w & 31) << 3);
        }
        fwrite(rgb, 1, 3, f);
    }
    // Closing writes out what is still buffered, so a failure there is reported too.
    return fclose(f) == 0;
}
