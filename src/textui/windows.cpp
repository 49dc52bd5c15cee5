// The stack of framed windows: each saves the screen under it and the output
// state of the window below, and closing it puts both back.
#include "platform/para_block.h"
#include "textui/detail/screen_cells.h"
#include "textui/detail/window_stack.h"
#include "textui/text_screen.h"
#include <cstring>
#include <string>

namespace {

// Keeps the open windows as a stack of pointers to the callers' own structures. Opening one saves
// the cells beneath it and the output state of the window below, then draws fill, frame and titles
// and leaves the view inside the frame. Closing takes the top one off and undoes this, so windows
// must close in reverse order. The state passes through text_screen, which all output reads.
TextWindow* windows[MAX_WINDOWS];
int depth = 0;

// top-left, top, top-right, left side, right side, bottom-left, bottom, bottom-right
constexpr uint8_t SINGLE_FRAME[8] = {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
constexpr uint8_t DOUBLE_FRAME[8] = {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};
constexpr int LINE_LENGTH = 132;

// The values are matched to WindowState by position, so their order has to follow the struct's.
WindowState current_state()
{
    const TextScreen& s = text_screen;
    return WindowState{s.view_left,   s.view_right, s.cursor_x,    s.view_top,
                       s.view_bottom, s.cursor_y,   s.cell_offset, s.text_attr,
                       s.fill_char,   s.fill_attr,  s.view_width,  s.view_height};
}

void load_state(const WindowState& state)
{
    TextScreen& s = text_screen;
    s.view_left = state.view_left;
    s.view_right = state.view_right;
    s.cursor_x = state.cursor_x;
    s.view_top = state.view_top;
    s.view_bottom = state.view_bottom;
    s.cursor_y = state.cursor_y;
    s.cell_offset = state.cell_offset;
    s.text_attr = state.text_attr;
    s.fill_char = state.fill_char;
    s.fill_attr = state.fill_attr;
    s.view_width = state.view_width;
    s.view_height = state.view_height;
}

// A row of the frame: the corner, `inner` copies of the middle, the corner.
std::string frame_row(uint8_t left, uint8_t middle, uint8_t right, int inner)
{
    return char(left) + std::string(inner, char(middle)) + char(right);
}

void draw_frame(const TextWindow& w)
{
    // Just the FRAME_DOUBLE bit is tested; any style without it gets the single frame.
    const uint8_t* c = (w.frame_style & FRAME_DOUBLE) ? DOUBLE_FRAME : SINGLE_FRAME;
    int inner_w = w.width > 2 ? w.width - 2 : 0;
    int inner_h = w.height > 2 ? w.height - 2 : 0;
    // The frame needs a view over the whole window, and the pop puts back the one in force before.
    push_view();
    set_view_abs(w.x, w.y, w.width, w.height);
    goto_xy(0, 0);
    put_across(frame_row(c[0], c[1], c[2], inner_w).c_str());
    goto_xy(0, 1);
    put_down(std::string(inner_h, char(c[3])).c_str());
    goto_xy(w.width - 1, 1);
    put_down(std::string(inner_h, char(c[4])).c_str());
    goto_xy(0, w.height - 1);
    put_across(frame_row(c[5], c[6], c[7], inner_w).c_str());
    pop_view();
}

// A title or bottom line: centred when it begins with "^", else from column 1.
void draw_frame_text(const char* field, int width, int row)
{
    char text[LINE_LENGTH];
    std::strncpy(text, field, LINE_LENGTH - 1);
    text[LINE_LENGTH - 1] = 0;
    if (!text[0]) {
        return;
    }
    if (text[0] == '^') {
        // The + 1 takes the "^" out of the length: "^Error" in a window 12 wide gives (12 - 6 + 1)
        // / 2 = 3, so the word fills columns 3 to 7.
        int column = (width - int(std::strlen(text)) + 1) / 2;
        // A title wider than the window starts at its left edge, not outside it.
        goto_xy(column > 0 ? column : 0, row);
        put_across(text + 1);
    } else {
        goto_xy(1, row);
        put_across(text);
    }
}

} // namespace

// Forgets the open windows without putting their screen cells back.
void reset_windows()
{
    depth = 0;
}

int window_depth()
{
    return depth;
}

bool open_window(TextWindow* window)
{
    TextWindow& w = *window;
    // Refusals come before any drawing or change to the stack, so after a false result there is
    // nothing to close.
    if (depth >= MAX_WINDOWS || w.width <= 0 || w.height <= 0) {
        return false;
    }
    // Worked out in 32 bits so that a size too big for the 16-bit allocation is caught instead of
    // wrapping round.
    uint32_t size = uint32_t(w.width) * uint32_t(w.height) * 2;
    uint16_t block;
    if (size > 0xFFFF || !alloc_para_block(uint16_t(size), &block)) {
        return false;
    }
    w.saved_block = block;
    // Has to come before the first drawing, or the window itself would be saved.
    save_rect(block, w.x, w.y, w.width, w.height);
    if (depth > 0) {
        // Taken now, while text_screen still holds the lower window's cursor, view and colours.
        windows[depth - 1]->state = current_state();
    }
    w.level = int16_t(depth);
    windows[depth++] = window;

    text_screen.fill_char = w.fill_char;
    // fill_rect takes its colour from text_screen, so this must be set before the call.
    text_screen.fill_attr = w.fill_attr;
    fill_rect(w.x + 1, w.y + 1, w.width - 2, w.height - 2, w.fill_char);
    set_text_attr(w.frame_attr);
    draw_frame(w);
    // Titles lie on the frame rows, so they need the full window as view; the inner view comes
    // last and is what the caller writes into.
    set_view_abs(w.x, w.y, w.width, w.height);
    draw_frame_text(w.title, w.width, 0);
    draw_frame_text(w.bottom, w.width, w.height - 1);
    set_view_abs(w.x + 1, w.y + 1, w.width - 2, w.height - 2);
    set_text_attr(w.text_attr);
    return true;
}

void close_window()
{
    if (depth == 0) {
        return;
    }
    if (depth > 1) {
        // The window below gets its output state back. When the first window closes there is none
        // to load, and the view and colours stay as they are.
        load_state(windows[depth - 2]->state);
    }
    TextWindow& w = *windows[depth - 1];
    restore_rect(w.saved_block, w.x, w.y, w.width, w.height);
    free_para_block(w.saved_block);
    --depth;
}

void set_view(int x, int y, int width, int height)
{
    // With the top window at x = 28, a view at x = 1 starts in screen column 29, just inside the
    // frame.
    int left = depth > 0 ? windows[depth - 1]->x : 0;
    int top = depth > 0 ? windows[depth - 1]->y : 0;
    set_view_abs(left + x, top + y, width, height);
}
