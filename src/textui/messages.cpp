// The "Error" message box, the fatal error and the choice prompt.
#include "textui/messages.h"
#include "platform/dos.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include "textui/text_screen.h"
#include <cstring>

namespace {

constexpr int SCREEN_COLUMNS = 80;
constexpr int MAX_CHOICES = 10;
constexpr int CHOICES_LENGTH = 79;
constexpr int TITLE_LENGTH = 131;
// The current choice yellow on blue, the others yellow on red; none is marked.
constexpr ListColours CHOICE_COLOURS{0x4E, 0x1E, 0x4E, 0x1E};

// Starts from a zeroed window, so what a caller leaves unset stays empty, as choose does with the
// bottom text.
TextWindow red_window(int text_attr, int fill_attr)
{
    TextWindow w{};
    w.text_attr = int16_t(text_attr);
    w.fill_attr = int16_t(fill_attr);
    w.frame_attr = 0x47;
    w.frame_style = FRAME_SINGLE;
    w.fill_char = ' ';
    return w;
}

int min(int a, int b)
{
    return a < b ? a : b;
}

int max(int a, int b)
{
    return a > b ? a : b;
}

} // namespace

void message_box(const char* message)
{
    // Without a screen there is no window to open, so the text goes out through DOS, still held
    // until a key is hit.
    if (!screen_ready) {
        dos_printf("%s\n", message);
        wait_key();
        return;
    }
    if (!text_screen.text_mode_active) {
        restore_text_mode();
    }
    // Two frame columns, the leading space and one spare make up the 4: a 20-character message
    // gets width 24 and x 28.
    TextWindow w = red_window(0x4E, 0x44);
    // A box wider than the screen would lose its right side: keep it on screen.
    w.width = int16_t(min(max(int(std::strlen(message)) + 4, 12), SCREEN_COLUMNS));
    w.height = 3;
    w.x = int16_t((SCREEN_COLUMNS - w.width) / 2);
    w.y = 11;
    std::strcpy(w.title, "^Error");
    std::strcpy(w.bottom, "Hit a key");
    if (!open_window(&w)) {
        return;
    }
    // The message is passed as an argument, so a percent sign in it is printed as it is.
    write_fmt(" %s", message);
    wait_key();
    close_window();
}

void fatal_error(const char* message)
{
    restore_text_mode();
    show_cursor();
    dos_printf("%s\n", message);
    dos_exit(1);
}

// Returns the 1-based number of the choice taken, or 0 for ESC or a window that did not open;
// initial counts from 0. Each choice must end in a slash: "Ignore/Retry/Fail/" gives three, and
// text after the last slash is dropped.
int choose(const char* question, const char* choices, int initial)
{
    // The slashes are overwritten with zero bytes, so this works on a copy; items points into it.
    char copy[CHOICES_LENGTH + 1];
    std::strncpy(copy, choices, CHOICES_LENGTH);
    copy[CHOICES_LENGTH] = 0;
    const char* items[MAX_CHOICES];
    int n = 0;
    int longest = 0;
    for (char* start = copy; n < MAX_CHOICES;) {
        char* slash = std::strchr(start, '/');
        if (!slash) {
            break;
        }
        *slash = 0;
        items[n++] = start;
        longest = max(longest, int(slash - start));
        start = slash + 1;
    }

    int title_width = int(std::strlen(question)) + 2;
    TextWindow w = red_window(0x47, 0x47);
    w.height = int16_t(n + 2);
    w.width = int16_t(title_width > longest ? title_width : longest + 2);
    w.x = int16_t((text_screen.columns - max(title_width, longest) - 2) / 2);
    w.y = int16_t((text_screen.rows - n) / 2);
    // A question wider than the screen: the window stays on it, the title is cut.
    if (w.width > text_screen.columns) {
        w.width = text_screen.columns;
    }
    if (w.x < 0) {
        w.x = 0;
    }
    std::strncpy(w.title, question, TITLE_LENGTH);
    w.title[TITLE_LENGTH] = 0;
    if (!open_window(&w)) {
        return 0;
    }
    // For "Hardware error" over Ignore, Retry and Fail the width is 16 and longest 6, so the view
    // starts at column 5.
    set_view((w.width - longest) / 2, 1, longest, n);

    int current = initial;
    int result = -1;
    while (result < 0) {
        // The view is as high as the list, so top stays 0 and nothing scrolls; draw_list only
        // draws, and the keys are handled below.
        ListBox choices{};
        choices.width = int16_t(longest);
        choices.height = int16_t(n);
        choices.count = int16_t(n);
        choices.current = int16_t(current);
        choices.items = items;
        set_list_colours(choices, CHOICE_COLOURS);
        draw_list(choices);
        int key = read_key();
        if (key == KEY_UP && current > 0) {
            --current;
        } else if (key == KEY_DOWN && current < n - 1) {
            // The selection stops at either end and does not wrap.
            ++current;
        } else if (key == KEY_ENTER && n > 0) {
            result = current + 1;
        } else if (key == KEY_ESC) {
            result = 0;
        }
    }
    close_window();
    return result;
}
