// Placeholders until the real textui code lands; each goes as it is built.
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "textui/keys.h"

// Defines do-nothing versions of the key, list, message and screen functions in one place, so that
// callers link before the working versions exist. Results are zero or false, and fatal_error is
// the exception that ends the program. The single stub files define the same functions, so a
// program can link either this one or those, not both.
int read_key() { return {}; }
void wait_key() {}
bool key_waiting() { return {}; }
bool edit_line(char* buffer, int x, int y, int max_length) { return {}; }

#include "textui/list_box.h"

int list_box(ListBox list) { return {}; }
void draw_list(int width, int height, int top, int current, int count, const char* const* items, const uint8_t* marks, int normal, int current_colour, int marked, int marked_current, ItemDrawer drawer) {}
// A const at namespace scope is local to its file by default; the extern declaration in
// list_box.h, included above, is what makes this one visible to others.
const ListKeys default_list_keys{};

#include "textui/messages.h"

void message_box(const char* message) {}
// Must not return, since callers are compiled on the promise of [[noreturn]]; abort keeps it.
[[noreturn]] void fatal_error(const char* message) { std::abort(); }
// The 0 reads as ESC to callers.
int choose(const char* question, const char* choices, int initial) { return {}; }

#include "textui/text_screen.h"

void init_text_screen() {}
void restore_text_mode() {}
// False means no window was opened, so callers should not go on to close one.
bool open_window(TextWindow* window) { return {}; }
void close_window() {}
int window_depth() { return {}; }
void set_view(int x, int y, int width, int height) {}
void set_view_abs(int x, int y, int width, int height) {}
void push_view() {}
void pop_view() {}
void goto_xy(int x, int y) {}
void set_text_attr(int attr) {}
int text_attr() { return {}; }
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
TextScreen text_screen{};
