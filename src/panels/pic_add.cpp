// "Add to group": each marked PIC becomes a new last MIV of the open group.
#include "miv/group_miv.h"
#include "miv/making_ahead.h"
#include "panels/detail/pic_state.h"
#include "panels/miv_panel.h"
#include "store/group_store.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The marked PICs in list order, as the workers make them.
std::vector<AheadPicture> marked_pictures()
{
    std::vector<AheadPicture> pictures;
    for (int i = 0; i < pic_list.count; ++i) {
        if (pic_list.marks[i] == MARK_ON) {
            AheadPicture p{};
            snprintf(p.name, sizeof p.name, "%s", pic_entry(i).name);
            p.kind = pic_entry(i).kind;
            pictures.push_back(p);
        }
    }
    return pictures;
}

// The MIV made ahead, else made now; false stops the command.
bool make_in_turn(MakingAhead& ahead, int turn, const char* name, PicKind kind)
{
    switch (take_made_ahead(ahead, turn)) {
    case AHEAD_MADE:
        return true;
    case AHEAD_STOPPED:
        return false;
    case AHEAD_REDO:
        break;
    }
    return make_miv_for_group(name, kind) != 0;
}

// Makes the MIV of one PIC (the turn-th marked one) and appends it; false
// stops the command.
bool add_one(MakingAhead& ahead, int index, int turn, bool* made)
{
    if (group.header.miv_count >= MAX_MIVS) {
        message_box("Group full");
        return false;
    }
    char name[13];
    snprintf(name, sizeof name, "%s", pic_entry(index).name);
    if (!make_in_turn(ahead, turn, name, pic_entry(index).kind)) {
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
    {
        // Never more than the group has room for: past it only "Group full"
        // comes. The workers end with this scope, however it ends.
        std::vector<AheadPicture> pictures = marked_pictures();
        int room = MAX_MIVS - group.header.miv_count;
        MakingAhead ahead(pictures.data(), std::clamp(int(pictures.size()), 0, room),
                          group_making_request("", 0));
        for (int i = 0, turn = 0; i < pic_list.count; ++i) {
            if (pic_list.marks[i] == MARK_ON && !add_one(ahead, i, turn++, &made)) {
                break;
            }
        }
    }
    unmark_cursor(pic_list, marked_here);
    if (made) {
        push_view();
        refresh_miv_panel(false);
        pop_view();
    }
}
