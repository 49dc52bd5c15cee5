// "Info": the size and colours of the PIC under the cursor.
#include "panels/detail/pic_state.h"
#include "textui/dialog.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cstdio>

namespace {

// Counts up to 256 are shown as a number. This value itself means truecolor, and each value above
// it is shown as gray scale.
constexpr uint16_t COLOURS_TRUECOLOR = 257;

void write_colours(uint16_t colours)
{
    if (colours < COLOURS_TRUECOLOR) {
        write_fmt("%-7s%12d", "Colors", colours);
    } else if (colours == COLOURS_TRUECOLOR) {
        put_text("Truecolor");
    } else {
        put_text("Gray scale");
    }
}

} // namespace

void show_pic_info()
{
    // An empty list has count 0, so cursor 0 already fails the first test and no entry is read.
    // Directories have no picture header to show.
    if (pic_list.cursor >= pic_list.count || pic_entry(pic_list.cursor).kind == PIC_KIND_DIR) {
        return;
    }
    char name[13];
    snprintf(name, sizeof name, "%s", pic_entry(pic_list.cursor).name);
    if (!read_picture_info(name, pic_entry(pic_list.cursor).kind)) {
        return;
    }
    if (!open_dialog(21, 6, "^PIC information", "")) {
        return;
    }
    // Each row is 7 + 12 = 19 characters; a full 8.3 name has 12 and just fills its column.
    write_fmt("%-7s%12s\n\r", "Name", name);
    write_fmt("%-7s%12d\n\r", "Width", upright_width(picture_info));
    write_fmt("%-7s%12d\n\r", "Height", upright_height(picture_info));
    write_colours(picture_info.colours);
    wait_key();
    close_dialog();
}
