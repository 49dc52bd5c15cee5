// "Info": the size and colours of the PIC under the cursor.
#include "panels/detail/pic_state.h"
#include "textui/dialog.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr uint16_t COLOURS_TRUECOLOR = 257;
constexpr int BOX_WIDTH = 21, BOX_HEIGHT = 6;
// A box for an alias and its real name grows to the name, up to the screen.
constexpr int WIDEST_BOX = 78;
constexpr int LABEL_WIDTH = 7;

void write_colours(uint16_t colours, int value_width)
{
    if (colours < COLOURS_TRUECOLOR) {
        write_fmt("%-7s%*d", "Colors", value_width, colours);
    } else if (colours == COLOURS_TRUECOLOR) {
        put_text("Truecolor");
    } else {
        put_text("Gray scale");
    }
}

} // namespace

void show_pic_info()
{
    if (pic_list.cursor >= pic_list.count || pic_entry(pic_list.cursor).kind == PIC_KIND_DIR) {
        return;
    }
    char name[13];
    snprintf(name, sizeof name, "%s", pic_entry(pic_list.cursor).name);
    if (!read_picture_info(name, pic_entry(pic_list.cursor).kind)) {
        return;
    }
    // An alias gets its real name on a row of its own, cut to fit.
    const char* real = pic_real_name(pic_list.cursor);
    std::string real_shown = real ? fit_real_name(real, WIDEST_BOX - 2) : "";
    int width = std::clamp(int(real_shown.size()) + 2, BOX_WIDTH, WIDEST_BOX);
    if (!open_dialog(width, real ? BOX_HEIGHT + 1 : BOX_HEIGHT, "^PIC information", "")) {
        return;
    }
    int value_width = width - 2 - LABEL_WIDTH;
    write_fmt("%-7s%*s\n\r", "Name", value_width, name);
    if (real) {
        write_fmt("%*s\n\r", width - 2, real_shown.c_str());
    }
    write_fmt("%-7s%*d\n\r", "Width", value_width, upright_width(picture_info));
    write_fmt("%-7s%*d\n\r", "Height", value_width, upright_height(picture_info));
    write_colours(picture_info.colours, value_width);
    wait_key();
    close_dialog();
}
