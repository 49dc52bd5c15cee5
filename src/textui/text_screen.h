// The text screen, views, text output and the stack of framed windows.
#pragma once
#include <cstdint>

// Describes the shared state of the text screen and the calls that draw on it. After
// init_text_screen, a caller opens a window, which points the view inside its frame, writes
// through the output functions, and closes it again. Windows close in reverse order of opening.
// View edges are screen cells, while goto_xy counts from the view's corner.
constexpr int MAX_WINDOWS = 20;
constexpr int VIEW_STACK_DEPTH = 3;
constexpr int FRAME_SINGLE = 4;
constexpr int FRAME_DOUBLE = 8;

struct ViewState {
    int16_t left, right, top, bottom, width, height;
    int16_t cursor_x, cursor_y, cell_offset;
};

struct TextScreen {
    int16_t columns, rows;
    int16_t view_left, view_top, view_right, view_bottom, view_width, view_height;
    int16_t cursor_x, cursor_y, cell_offset;
    int16_t text_attr;
    int16_t fill_char, fill_attr;
    uint16_t screen_seg;
    uint16_t save_block; // full-screen save buffer (a para block)
    ViewState view_stack[VIEW_STACK_DEPTH];
    // Can exceed VIEW_STACK_DEPTH while dropped pushes await their pops.
    int view_depth;
    bool text_mode_active;
};

// Unlike ViewState it also keeps colours and fill, because a window opened on top changes those as
// well.
struct WindowState {
    int16_t view_left, view_right, cursor_x, view_top, view_bottom, cursor_y;
    int16_t cell_offset, text_attr, fill_char, fill_attr, view_width, view_height;
};

// The caller owns it, and the window stack keeps its address, so it must stay in place until
// close_window.
struct TextWindow {
    int16_t x, y, width, height;
    int16_t text_attr, fill_attr, frame_attr, frame_style, fill_char;
    // The cells under the window; open_window allocates the block and close_window frees it.
    uint16_t saved_block;
    char title[132];
    char bottom[132];
    int16_t level;
    // Written when another window opens on top, and read back when that one closes.
    WindowState state;
};

extern TextScreen text_screen;
// Start-up has set up the text screen: message boxes can be shown on it
// (before, their text goes to standard output).
extern bool screen_ready;

void init_text_screen();
void restore_text_mode();
bool open_window(TextWindow* window);
void close_window();
int window_depth();

// Counts from the top window's outer corner, frame included, or from the screen's corner when no
// window is open.
void set_view(int x, int y, int width, int height);
void set_view_abs(int x, int y, int width, int height);
void push_view();
void pop_view();
void goto_xy(int x, int y);
void set_text_attr(int attr);
int text_attr();
void put_text(const char* text);
void put_across(const char* text);
void put_down(const char* text);
void write_fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clear_view(int ch);
void fill_rect(int x, int y, int width, int height, int ch);
void scroll_view_up();
void save_rect(uint16_t block, int x, int y, int width, int height);
void restore_rect(uint16_t block, int x, int y, int width, int height);
void save_screen();
void restore_screen();
void show_cursor();
void hide_cursor();
