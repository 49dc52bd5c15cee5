// The page layout and the mode and colours of a contact sheet, with the grey
// palette that carries the group's colours.
#include "display/detail/sheet_layout.h"
#include "display/contact_sheet.h"
#include "graphics/colour_pack.h"
#include "graphics/video_modes.h"
#include "setup/setup_options.h"
#include "store/group_store.h"

namespace {

constexpr uint16_t LABEL_LINE = 9;
constexpr uint8_t GREY_BOX_INDEX = 5;
constexpr uint8_t GREY_LABEL_INDEX = 9;

// A cell of no size (a group file no program writes) fits nowhere.
uint16_t cells_that_fit(uint16_t space, uint16_t cell)
{
    return cell ? uint16_t(space / cell) : 0;
}

// A stored index past its list takes the list's last entry.
const VideoMode& display_mode_entry(const VideoMode* list, int count)
{
    int index = group.header.display_mode;
    return list[index < count ? index : count - 1];
}

} // namespace

// Grey levels, with the group's box colour at 5 and its text colour at 9
// (no grey MIV pixel uses them: those are multiples of 4).
void set_grey_mode(uint16_t mode_code)
{
    set_video_mode(mode_code);
    uint8_t table[768];
    for (size_t i = 0; i < 256; ++i) {
        table[i * 3] = table[i * 3 + 1] = table[i * 3 + 2] = uint8_t(i >> 2);
    }
    for (int k = 0; k < 3; ++k) {
        table[GREY_BOX_INDEX * 3 + k] = uint8_t(group.box_color[k] >> 2);
        table[GREY_LABEL_INDEX * 3 + k] = uint8_t(group.text_color[k] >> 2);
    }
    load_palette(table);
}

SheetLayout sheet_layout(uint16_t screen_w, uint16_t screen_h)
{
    SheetLayout s{};
    uint16_t mw = group.header.miv_width, mh = group.header.miv_height;
    s.labels = uint16_t(setup.show_pic_name + setup.show_pic_size + setup.show_disk_name);
    s.label_height = uint16_t(LABEL_LINE * s.labels);
    s.cell_width = uint16_t(mw + group.header.x_displacement);
    s.cell_height = uint16_t(mh + group.header.y_displacement + s.label_height);
    s.box_width = uint16_t(mw + 2);
    s.box_height = uint16_t(mh + s.label_height + 2);

    // One more box fits when there is room for it beside the last whole cell.
    s.columns = cells_that_fit(screen_w, s.cell_width);
    uint16_t span_x = uint16_t(s.columns * s.cell_width);
    if (span_x + mw + 2 < screen_w) {
        span_x = uint16_t(span_x + mw + 2);
    }
    s.x0 = uint16_t((screen_w - span_x) >> 1);

    s.rows = cells_that_fit(screen_h, s.cell_height);
    uint16_t span_y = uint16_t(s.rows * s.cell_height);
    if (span_y + mh + s.label_height + 4 < screen_h) {
        span_y = uint16_t(span_y + mh + s.label_height + 4);
    }
    s.y0 = uint16_t((screen_h - span_y) >> 1);
    return s;
}

SheetStyle set_sheet_mode()
{
    const uint8_t* box = group.box_color;
    const uint8_t* text = group.text_color;
    switch (group.header.group_type) {
    case GROUP_COLOR:
        set_video_mode(display_mode_entry(mode_table.modes_hicolor, MODES_HICOLOR).mode_code);
        return {true, pack_rgb555(box[0], box[1], box[2]), pack_rgb555(text[0], text[1], text[2])};
    case GROUP_DITHERED:
        set_rgb332_mode(display_mode_entry(mode_table.modes_256, MODES_256).mode_code);
        return {false, pack_rgb332(box[0], box[1], box[2]), pack_rgb332(text[0], text[1], text[2])};
    default:
        // The grey palette carries the group's colours at 5 and 9.
        set_grey_mode(display_mode_entry(mode_table.modes_256, MODES_256).mode_code);
        return {false, GREY_BOX_INDEX, GREY_LABEL_INDEX};
    }
}
