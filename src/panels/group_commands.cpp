// The group panel's commands that create, change, select and show groups.
// The store keeps one group open; every change of it closes the open one first.
#include "display/contact_sheet.h"
#include "panels/detail/group_state.h"
#include "panels/detail/miv_state.h"
#include "panels/group_panel.h"
#include "store/group_store.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstring>
#include <strings.h>

char created_group_name[GROUP_NAME_SIZE];
bool group_file_created;

namespace {

bool reopen(const char* name)
{
    close_group();
    return open_group(name);
}

} // namespace

void new_group_command(int* cursor, int* top, int* count)
{
    if (group_list.count >= MAX_GROUPS) {
        message_box("Too much groups");
        return;
    }
    bool was_empty = group_list.count == 0;
    bool was_open = group.is_open;
    char remembered[sizeof open_group_name];
    strcpy(remembered, open_group_name);
    // A file that was created and then could not be written is gone again,
    // so the list is made anew then too.
    if (!group_settings(false) && !group_file_created) {
        return;
    }
    // The open group's file may just have been replaced (or removed).
    bool replaced = was_open && strcasecmp(remembered, created_group_name) == 0;
    // Listing opens every group, so the open one is opened again afterwards.
    close_group();
    list_groups();
    if (was_empty && group_list.count > 0) {
        strcpy(remembered, group_names[0]);
    }
    // A group that was not open stays closed: the MIV panel shows none.
    if ((was_empty && group_list.count > 0) || was_open) {
        open_group(remembered);
    }
    group_list.cursor = group_list.top = 0;
    give_position(group_list, cursor, top, count);
    // The MIV panel starts afresh when it shows a new or a replaced group.
    refresh_miv_keeping_view(was_empty || replaced);
}

void modify_group_command(const char* name)
{
    reopen(name);
    refresh_miv_keeping_view(true);
    // The dialog edits the open group: with none open nothing is written.
    if (!group.is_open) {
        return;
    }
    group_settings(true);
    reopen(name);
    refresh_miv_keeping_view(true);
}

void select_group_command(const char* name)
{
    reopen(name);
    refresh_miv_keeping_view(true);
}

void show_group_command(const char* name)
{
    reopen(name);
    refresh_miv_keeping_view(true);
    if (group.is_open) {
        push_view();
        show_group(nullptr);
        pop_view();
    }
}
