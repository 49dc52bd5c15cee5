// Placeholder until the real code of text_screen.h lands; delete it then.
#include "textui/text_screen.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Gives the text screen functions empty bodies, so that code calling them links and runs without
// drawing anything. Functions with a result return zero or false.
void init_text_screen() {}
void restore_text_mode() {}
// Reports failure each time, so callers that check it take their no-window path: choose then
// returns 0, as for ESC.
bool open_window(TextWindow* window)
{
    return {};
}
void close_window() {}
int window_depth()
{
    return {};
}
void set_view(int x, int y, int width, int height) {}
void set_view_abs(int x, int y, int width, int height) {}
void push_view() {}
void pop_view() {}
void goto_xy(int x, int y) {}
void set_text_attr(int attr) {}
// Gives 0 whatever set_text_attr was passed.
int text_attr()
{
    return {};
}
void put_text(const char* text) {}
void put_across(const char* text) {}
void put_down(const char* text) {}
void write_fmt(const char* format, ...) {}
void clear_view(int ch) {}
void fill_rect(int x, int y, int width, int height, int ch) {}
void scroll_view_up() {}
void save_rect(uint16_t block, int x, int y, int width, int height) {}
void restore_rect(uint16_t block, int x, int y, int width, int height) {}
void save_screen() {}
void restore_screen() {}
void show_cursor() {}
void hide_cursor() {}
// All zero, so columns, rows and fill_char are 0 too.
TextScreen text_screen{};
