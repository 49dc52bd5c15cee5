// Shared fixture for text-screen tests: a machine with the text screen up.
#pragma once
#include "host/headless.h"
#include "platform/memory.h"
#include "support/machine.h"
#include "support/screen.h"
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

    // Whether the output state (view, cursor, attribute, fill and view
    // depth) is the one `before` holds; the fields that differ are named.
    static ::testing::AssertionResult output_state_is(const TextScreen& before)
    {
        const TextScreen& now = text_screen;
        struct Field {
            const char* name;
            int before, now;
        };
        const Field fields[] = {
            {"view_left", before.view_left, now.view_left},
            {"view_top", before.view_top, now.view_top},
            {"view_right", before.view_right, now.view_right},
            {"view_bottom", before.view_bottom, now.view_bottom},
            {"view_width", before.view_width, now.view_width},
            {"view_height", before.view_height, now.view_height},
            {"cursor_x", before.cursor_x, now.cursor_x},
            {"cursor_y", before.cursor_y, now.cursor_y},
            {"cell_offset", before.cell_offset, now.cell_offset},
            {"text_attr", before.text_attr, now.text_attr},
            {"fill_char", before.fill_char, now.fill_char},
            {"fill_attr", before.fill_attr, now.fill_attr},
            {"view_depth", before.view_depth, now.view_depth},
        };
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        for (const Field& f : fields) {
            if (f.before != f.now) {
                result = ::testing::AssertionFailure() << result.message() << f.name << " " << f.now
                                                       << ", was " << f.before << "; ";
            }
        }
        return result;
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
