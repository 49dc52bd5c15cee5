// Where the cells of a contact sheet lie on a page, and how a page is drawn.
#pragma once
#include <cstdint>

struct SheetLayout {
    uint16_t labels;       // label lines under each MIV
    uint16_t label_height; // 9 rows a line
    uint16_t cell_width, cell_height;
    uint16_t box_width, box_height;
    uint16_t columns, rows; // whole cells that fit across and down
    uint16_t x0, y0;        // margins that centre the cells
};

// The layout of the open group's cells on a screen of the given size, with
// the label lines the setup options ask for.
SheetLayout sheet_layout(uint16_t screen_w, uint16_t screen_h);

struct SheetStyle {
    bool hicolor;
    uint16_t box_colour, label_colour;
};

// Sets the open group's display mode (with its palette) and gives the
// colours its boxes and labels are drawn in. Clears the screen.
SheetStyle set_sheet_mode();
