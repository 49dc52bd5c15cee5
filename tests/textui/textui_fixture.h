// Shared fixture for text-screen tests: a machine with the text screen up.
#pragma once
#include "host/headless.h"
#include "platform/memory.h"
#include "support/machine.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <string>

class TextUiTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        start_text_ui();
    }

    // Fills the whole screen with a pattern that differs in every cell, so a
    // wrong restore or a stray write shows.
    static void fill_pattern()
    {
        uint8_t* cells = far_ptr(TEXT_SCREEN_SEG);
        for (int i = 0; i < 80 * 25; ++i) {
            cells[2 * i] = uint8_t('A' + i % 26);
            cells[2 * i + 1] = uint8_t(i % 251 + 1);
        }
    }

    static std::string snapshot()
    {
        return std::string(reinterpret_cast<char*>(far_ptr(TEXT_SCREEN_SEG)), 80 * 25 * 2);
    }

    static TextWindow window(int x, int y, int width, int height, const char* title = "",
                             const char* bottom = "")
    {
        TextWindow w{};
        w.x = int16_t(x);
        w.y = int16_t(y);
        w.width = int16_t(width);
        w.height = int16_t(height);
        w.text_attr = 0x1E;
        w.fill_attr = 0x44;
        w.frame_attr = 0x47;
        w.frame_style = FRAME_SINGLE;
        w.fill_char = ' ';
        std::snprintf(w.title, sizeof w.title, "%s", title);
        std::snprintf(w.bottom, sizeof w.bottom, "%s", bottom);
        return w;
    }
};
