// The text screen: geometry, mode, views, cursor and attributes.
#include "textui/text_screen.h"
#include "platform/para_block.h"
#include "platform/video.h"
#include "textui/detail/screen_cells.h"
#include "textui/detail/window_stack.h"
#include "textui/dos_handlers.h"
#include "textui/messages.h"

namespace {

// Holds the one text_screen state that output and windows work on, and sets it up from what the
// BIOS reports. init_text_screen has to come first: it gives the screen size, the full-screen view
// and the save block that later calls rely on. After that, views are set, pushed and popped by
// changing the geometry fields. The STATE_ values are byte offsets into the block filled by
// bios_get_state.
constexpr int STATE_MODE = 0x04;
constexpr int STATE_COLUMNS = 0x05;
constexpr int STATE_ROWS = 0x22;
constexpr uint8_t MONO_MODE = 7;
constexpr uint16_t MONO_SCREEN_SEG = 0xB000;
constexpr uint16_t CURSOR_SHOWN = 0x0707;
// Bit 5 of the high byte, the cursor's start line, turns the hardware cursor off.
constexpr uint16_t CURSOR_HIDDEN = 0x2000;

TextScreen loaded_screen()
{
    TextScreen screen{};
    screen.fill_char = ' ';
    return screen;
}

} // namespace

TextScreen text_screen = loaded_screen();
bool screen_ready;

void init_text_screen()
{
    uint8_t state[64] = {};
    bios_get_state(state); // INT 10h AH=1Bh
    // The reset below would clear this flag, yet restore_text_mode may already have set it.
    bool text_mode = text_screen.text_mode_active;
    text_screen = loaded_screen();
    text_screen.text_mode_active = text_mode;
    text_screen.columns = state[STATE_COLUMNS];
    text_screen.rows = state[STATE_ROWS];
    text_screen.screen_seg = state[STATE_MODE] == MONO_MODE ? MONO_SCREEN_SEG : TEXT_SCREEN_SEG;
    // Needs columns and rows from the lines above; the view becomes the whole screen.
    set_view_abs(0, 0, text_screen.columns, text_screen.rows);
    text_screen.text_attr = 0x0F;
    reset_windows();
    // Two bytes per cell: 80 by 25 takes 4000 bytes. save_screen and restore_screen use this
    // block.
    if (!alloc_para_block(uint16_t(text_screen.rows * text_screen.columns * 2),
                          &text_screen.save_block)) {
        fatal_error("Not enough free memory");
    }
    hide_cursor();
}

void restore_text_mode()
{
    bios_set_mode(3);
    // Setting a mode brings the BIOS cursor back, so it is hidden again afterwards.
    hide_cursor();
    text_screen.text_mode_active = true;
    install_text_error_handler();
}

void set_view_abs(int x, int y, int width, int height)
{
    text_screen.view_left = int16_t(x);
    text_screen.view_top = int16_t(y);
    // Right and bottom are inclusive: x = 10 with width 5 gives view_right 14.
    text_screen.view_right = int16_t(x + width - 1);
    text_screen.view_bottom = int16_t(y + height - 1);
    text_screen.view_width = int16_t(width);
    text_screen.view_height = int16_t(height);
    set_cursor(x, y);
}

void push_view()
{
    // The program never nests deeper than the stack; a push beyond it is dropped
    // and so is its pop.
    if (text_screen.view_depth >= VIEW_STACK_DEPTH) {
        // Still counted, so that the matching pop can be told apart from one that has a saved
        // view.
        ++text_screen.view_depth;
        return;
    }
    // Keeps geometry and cursor but not colours or fill: a change of attribute between push and
    // pop stays in force.
    ViewState& saved = text_screen.view_stack[text_screen.view_depth++];
    saved = ViewState{text_screen.view_left,   text_screen.view_right, text_screen.view_top,
                      text_screen.view_bottom, text_screen.view_width, text_screen.view_height,
                      text_screen.cursor_x,    text_screen.cursor_y,   text_screen.cell_offset};
}

void pop_view()
{
    if (text_screen.view_depth <= 0) {
        return;
    }
    // With three views saved, a fourth push makes the depth 4; its pop brings it to 3, which has
    // no slot, and the view is left alone.
    if (--text_screen.view_depth >= VIEW_STACK_DEPTH) {
        return;
    }
    const ViewState& saved = text_screen.view_stack[text_screen.view_depth];
    text_screen.view_left = saved.left;
    text_screen.view_right = saved.right;
    text_screen.view_top = saved.top;
    text_screen.view_bottom = saved.bottom;
    text_screen.view_width = saved.width;
    text_screen.view_height = saved.height;
    text_screen.cursor_x = saved.cursor_x;
    text_screen.cursor_y = saved.cursor_y;
    text_screen.cell_offset = saved.cell_offset;
}

void goto_xy(int x, int y)
{
    // x and y count from the view's corner. The BIOS call below takes the resulting screen
    // position, row first.
    set_cursor(text_screen.view_left + x, text_screen.view_top + y);
    bios_set_cursor_pos(uint8_t(text_screen.cursor_y), uint8_t(text_screen.cursor_x));
}

void set_text_attr(int attr)
{
    text_screen.text_attr = int16_t(attr);
}

int text_attr()
{
    return text_screen.text_attr;
}

void show_cursor()
{
    bios_set_cursor_shape(CURSOR_SHOWN);
}

void hide_cursor()
{
    bios_set_cursor_shape(CURSOR_HIDDEN);
}
