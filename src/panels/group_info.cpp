// "Info": the settings and the number of MIVs of the group under the cursor.
// The open group and the MIV panel's marks are as before afterwards.
#include "panels/detail/group_state.h"
#include "panels/detail/miv_state.h"
#include "panels/group_panel.h"
#include "store/group_store.h"
#include "textui/dialog.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include <cstring>

namespace {

constexpr int INFO_ROWS = 13;
constexpr int ROW_WIDTH = 42;

void draw_info_box()
{
    if (!open_dialog(ROW_WIDTH + 2, INFO_ROWS + 2, "^Group information", "")) {
        return;
    }
    ListBox rows{};
    rows.width = ROW_WIDTH;
    rows.height = INFO_ROWS;
    rows.count = INFO_ROWS;
    rows.current = -1; // no row under a cursor
    rows.drawer = group_row_text;
    set_list_colours(rows, SETTING_COLOURS);
    draw_list(rows);
    wait_key();
    close_dialog();
}

} // namespace

void show_group_info(const char* name)
{
    bool was_open = group.is_open;
    char remembered[sizeof open_group_name];
    strcpy(remembered, open_group_name);
    close_group();
    if (open_group(name)) {
        edited_header = group.header;
        draw_info_box();
    }
    close_group();
    // With no group open before, none is opened now.
    if (was_open) {
        open_group(remembered);
    }
    refresh_miv_keeping_view(false);
}
