// Text output into the current view: strings, formatted text, fills, scrolling.
#include "textui/detail/screen_cells.h"
#include "textui/text_screen.h"
#include <cstdarg>
#include <cstdio>

namespace {

// Writes characters and fills into the cells of the shown view, using the cursor, colours and
// edges held in text_screen. Formatted text is built in a fixed buffer and passed to put_text,
// which handles line control and sends the other characters through put_char. Downward text and
// fills write their cells directly.
constexpr int FORMAT_BUFFER = 200;

// Writes one character at the cursor and moves right; nothing past the view's
// right edge.
void put_char(char ch)
{
    TextScreen& s = text_screen;
    // The cursor rests one column past the edge, so the rest of a long line is dropped, not
    // wrapped, until the cursor is moved back.
    if (s.cursor_x > s.view_right) {
        return;
    }
    put_cell(s.cursor_x, s.cursor_y, uint8_t(ch), s.text_attr);
    set_cursor(s.cursor_x + 1, s.cursor_y);
}

} // namespace

// A newline moves down but keeps the column: "ab\ncd" from column 0 puts "cd" at column 2. Use
// "\r\n" to start at the left edge.
void put_text(const char* text)
{
    TextScreen& s = text_screen;
    for (; *text; ++text) {
        if (*text == '\n') {
            if (s.cursor_y < s.view_bottom) {
                set_cursor(s.cursor_x, s.cursor_y + 1);
            } else {
                scroll_view_up();
            }
        } else if (*text == '\r') {
            set_cursor(s.view_left, s.cursor_y);
        } else {
            put_char(*text);
        }
    }
}

void put_across(const char* text)
{
    for (; *text && text_screen.cursor_x <= text_screen.view_right; ++text) {
        put_char(*text);
    }
}

void put_down(const char* text)
{
    TextScreen& s = text_screen;
    for (; *text && s.cursor_y <= s.view_bottom; ++text) {
        put_cell(s.cursor_x, s.cursor_y, uint8_t(*text), s.text_attr);
        set_cursor(s.cursor_x, s.cursor_y + 1);
    }
}

void write_fmt(const char* format, ...)
{
    char buffer[FORMAT_BUFFER];
    va_list args;
    va_start(args, format);
    // Cuts the result to 199 characters and terminates it.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    put_text(buffer);
}

// Takes screen coordinates and does not clip to the view. A width or height of 0 or less fills
// nothing.
void fill_rect(int x, int y, int width, int height, int ch)
{
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col) {
            put_cell(col, row, ch, text_screen.fill_attr);
        }
    }
}

void clear_view(int ch)
{
    fill_rect(text_screen.view_left, text_screen.view_top, text_screen.view_width,
              text_screen.view_height, ch);
}

void scroll_view_up()
{
    const TextScreen& s = text_screen;
    // Goes from the top down so that each row is copied up before it is itself overwritten.
    for (int row = s.view_top; row < s.view_bottom; ++row) {
        for (int col = s.view_left; col <= s.view_right; ++col) {
            uint8_t* to = screen_cell(col, row);
            const uint8_t* from = screen_cell(col, row + 1);
            if (to && from) {
                to[0] = from[0];
                to[1] = from[1];
            }
        }
    }
    // The bottom row still holds its old text after the copy; in a view one row high this fill is
    // the whole scroll.
    fill_rect(s.view_left, s.view_bottom, s.view_width, 1, s.fill_char);
}
