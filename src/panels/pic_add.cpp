// "Add to group": each marked PIC becomes a new last MIV of the open group.
// Over several PICs the command goes on past a PIC that cannot be made (it
// keeps its mark) and names those it went past at the end, in one message;
// one PIC alone is refused with its own message, as ever.
#include "miv/batch_turn.h"
#include "miv/making_ahead.h"
#include "panels/detail/pic_state.h"
#include "panels/miv_panel.h"
#include "store/group_store.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The widest text a message box shows on the 80-column screen.
constexpr size_t MESSAGE_WIDTH = 76;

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

struct AddRun {
    bool goes_on = false; // several PICs: past one that cannot be made
    bool made = false;
    // Gone past as they could not be made, in list order (a failed append
    // has told of itself).
    std::vector<std::string> not_added;
};

// Makes the MIV of one PIC (the turn-th marked one) and appends it; false
// stops the command.
bool add_one(MakingAhead& ahead, int index, int turn, AddRun& run)
{
    if (group.header.miv_count >= MAX_MIVS) {
        message_box("Group full");
        return false;
    }
    char name[13];
    snprintf(name, sizeof name, "%s", pic_entry(index).name);
    TurnResult turned = make_group_turn(ahead, turn, name, pic_entry(index).kind, run.goes_on);
    if (turned.end == TURN_REFUSED && run.goes_on) {
        run.not_added.push_back(name);
        return true;
    }
    if (turned.end != TURN_MADE) {
        return false;
    }
    // A failed append has told the user and the next PIC may still fit; the
    // PIC keeps its mark, so the marks show what is missing from the group.
    if (append_miv(name, volume_label)) {
        pic_list.marks[index] = MARK_OFF;
    }
    run.made = true;
    return true;
}

} // namespace

std::string not_added_message(const std::vector<std::string>& names)
{
    size_t count = names.size();
    std::string text = std::to_string(count) + (count == 1 ? " PIC" : " PICs") + " not added: ";
    for (size_t i = 0; i < count; ++i) {
        std::string name = (i ? ", " : "") + names[i];
        size_t after = count - i - 1;
        std::string more = after ? " and " + std::to_string(after) + " more" : "";
        // The name goes in when the count of those after it still fits too;
        // the first always does.
        if (i > 0 && text.size() + name.size() + more.size() > MESSAGE_WIDTH) {
            return text + " and " + std::to_string(count - i) + " more";
        }
        text += name;
    }
    return text;
}

void add_to_group()
{
    if (!group.is_open) {
        message_box("No group to add to");
        return;
    }
    bool marked_here = mark_cursor_if_none(pic_list);
    AddRun run;
    run.goes_on = count_marked(pic_list) > 1;
    {
        // The workers end with this scope, however it ends; past the room
        // the group has, they make no more than they run ahead.
        std::vector<AheadPicture> pictures = marked_pictures();
        MakingAhead ahead(pictures.data(), int(pictures.size()), group_making_request("", 0));
        for (int i = 0, turn = 0; i < pic_list.count; ++i) {
            if (pic_list.marks[i] == MARK_ON && !add_one(ahead, i, turn++, run)) {
                break;
            }
        }
    }
    unmark_cursor(pic_list, marked_here);
    if (run.made) {
        push_view();
        refresh_miv_panel(false);
        pop_view();
    }
    if (!run.not_added.empty()) {
        // The marks left show with the message.
        push_view();
        draw_pic_rows();
        pop_view();
        message_box(not_added_message(run.not_added).c_str());
    }
}
