/*
 * Copies the 80 x 25 text screen out of emulated memory and reads characters, rectangles and the
 * active panel from the copy, so later drawing does not alter a kept screen. It can also fill the
 * screen with a test pattern, or hook the headless key wait to record screens while feeding keys.
 */
#include "support/screen.h"
#include "host/headless.h"
#include "platform/cp437.h"
#include "platform/memory.h"
#include <deque>
#include <memory>

std::string Screen::rect(int x, int y, int width, int height) const
{
    std::string out;
    for (int r = y; r < y + height; ++r) {
        if (r > y) {
            out += '\n';
        }
        for (int c = x; c < x + width; ++c) {
            out += cp437_utf8(ch(c, r));
        }
    }
    return out;
}

std::string Screen::chars(int x, int y, int width) const
{
    std::string out;
    for (int c = x; c < x + width; ++c) {
        out += char(ch(c, y));
    }
    return out;
}

int Screen::active_panel() const
{
    // 0xC9 is the double top-left corner in code page 437; the panels' corners stand in row 1 at
    // columns 1, 23 and 50.
    if (ch(1, 1) == 0xC9) {
        return 1;
    }
    if (ch(23, 1) == 0xC9) {
        return 2;
    }
    if (ch(50, 1) == 0xC9) {
        return 3;
    }
    return 0;
}

Screen screen_now()
{
    Screen s;
    s.cells.assign(reinterpret_cast<const char*>(far_ptr(TEXT_SCREEN_SEG)), size_t(80) * 25 * 2);
    for (int r = 0; r < 25; ++r) {
        s.rows.push_back(s.rect(0, r, 80, 1));
        s.text += (r > 0 ? "\n" : "") + s.rows.back();
    }
    return s;
}

void fill_screen_pattern()
{
    uint8_t* cells = far_ptr(TEXT_SCREEN_SEG);
    // The periods 26 and 251 share no factor, so a character and attribute pair would repeat only
    // after 6526 cells, beyond the 2000 here.
    for (int i = 0; i < 80 * 25; ++i) {
        cells[2 * size_t(i)] = uint8_t('A' + i % 26);
        cells[2 * i + 1] = uint8_t(i % 251 + 1);
    }
}

void keep_screens(std::vector<Screen>& screens, std::vector<int> keys)
{
    // The hook outlives this call, so it shares ownership of the key queue. It holds screens by
    // reference, so the caller's vector must last as long as the hook.
    auto left = std::make_shared<std::deque<int>>(keys.begin(), keys.end());
    headless_on_wait([&screens, left] {
        screens.push_back(screen_now());
        if (!left->empty()) {
            headless_key(left->front());
            left->pop_front();
        }
    });
}
