// Shared fixture for text-screen tests: a machine with the text screen up.
#pragma once
#include "host/headless.h"
#include "platform/memory.h"
#include "support/machine.h"
#include "support/screen.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <sstream>
#include <string>

// A fixture derived from this one that has its own SetUp must call this SetUp first, as
// ListBoxTest does, so that the screen is up before the test uses it.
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
        using Field = std::pair<const char*, int16_t TextScreen::*>;
        // Pointers to members let one loop compare the fields and name those that differ. The
        // table takes int16_t members; view_depth is compared separately below.
        static const Field FIELDS[] = {
            {"view_left", &TextScreen::view_left},     {"view_top", &TextScreen::view_top},
            {"view_right", &TextScreen::view_right},   {"view_bottom", &TextScreen::view_bottom},
            {"view_width", &TextScreen::view_width},   {"view_height", &TextScreen::view_height},
            {"cursor_x", &TextScreen::cursor_x},       {"cursor_y", &TextScreen::cursor_y},
            {"cell_offset", &TextScreen::cell_offset}, {"text_attr", &TextScreen::text_attr},
            {"fill_char", &TextScreen::fill_char},     {"fill_attr", &TextScreen::fill_attr}};
        std::ostringstream differ;
        for (const auto& [name, field] : FIELDS) {
            if (text_screen.*field != before.*field) {
                differ << name << " " << text_screen.*field << ", was " << before.*field << "; ";
            }
        }
        if (text_screen.view_depth != before.view_depth) {
            differ << "view_depth " << text_screen.view_depth << ", was " << before.view_depth;
        }
        ::testing::AssertionResult result =
            differ.str().empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
        // Added on success too, where the text is empty.
        result << differ.str();
        return result;
    }

    // Only fills in a description; the test opens it. The text, fill and frame attributes differ,
    // so a cell's attribute shows which of them drew it. A title starting with a caret is centred.
    // The window must stay in place while open, since open_window takes its address and sets its
    // level.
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
        // Cuts a title that is too long for the array and still ends it with a terminator.
        std::snprintf(w.title, sizeof w.title, "%s", title);
        std::snprintf(w.bottom, sizeof w.bottom, "%s", bottom);
        return w;
    }
};
