// "Add to group": each marked PIC becomes a new last MIV of the open group.
#include "miv/group_miv.h"
#include "panels/detail/pic_state.h"
#include "panels/miv_panel.h"
#include "store/group_store.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>

namespace {

// Makes the MIV of one PIC and appends it; false stops the command.
bool add_one(int index, bool* made)
{
    if (group.header.miv_count >= MAX_MIVS) {
        message_box("Group full");
        return false;
    }
    char name[13];
    snprintf(name, sizeof name, "%s", pic_entry(index).name);
    if (!make_miv_for_group(name, pic_entry(index).kind)) {
        return false;
    }
    memset(current_header.pic_name, 0, sizeof current_header.pic_name);
    memset(current_header.disk_name, 0, sizeof current_header.disk_name);
    memset(current_header.reserved, 0, sizeof current_header.reserved);
    snprintf(current_header.pic_name, sizeof current_header.pic_name, "%s", name);
    snprintf(current_header.disk_name, sizeof current_header.disk_name, "%s", volume_label);
    // A failed append has told the user and the next PIC may still fit; the
    // PIC keeps its mark, so the marks show what is missing from the group.
    if (put_record(-1)) {
        pic_list.marks[index] = MARK_OFF;
    }
    *made = true;
    return true;
}

} // namespace

void add_to_group()
{
    if (!group.is_open) {
        message_box("No group to add to");
        return;
    }
    bool marked_here = mark_cursor_if_none(pic_list);
    bool made = false;
    for (int i = 0; i < pic_list.count; ++i) {
        if (pic_list.marks[i] == MARK_ON && !add_one(i, &made)) {
            break;
        }
    }
    unmark_cursor(pic_list, marked_here);
    if (made) {
        push_view();
        refresh_miv_panel(false);
        pop_view();
    }
}
