// "Delete PICs": asks for each marked PIC, or deletes all after " All".
#include "panels/detail/pic_state.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include "textui/messages.h"
#include <cstdio>

namespace {

constexpr int CHOICE_YES = 1;
constexpr int CHOICE_ALL = 3;

struct DeleteRun {
    bool several; // offer " All"
    bool all;
    bool go;
    bool deleted;
};

void delete_one(int index, DeleteRun* run)
{
    char name[13];
    snprintf(name, sizeof name, "%s", pic_entry(index).name);
    int answer = CHOICE_YES;
    if (!run->all) {
        char question[40];
        snprintf(question, sizeof question, "Delete %s?", name);
        answer = choose(question, run->several ? " Yes / No/ All/" : " Yes / No/", 1);
        if (answer == 0) {
            run->go = false;
        } else if (answer == CHOICE_ALL) {
            run->all = true;
        }
    }
    if (!run->all && answer != CHOICE_YES) {
        return;
    }
    if (dos_delete(name) != DOS_OK) {
        char message[40];
        snprintf(message, sizeof message, "Unable to delete %s", name);
        message_box(message);
    } else {
        run->deleted = true;
    }
}

// A key pressed meanwhile is taken; ESC ends the command.
void poll_escape(DeleteRun* run)
{
    if (key_waiting() && read_key() == KEY_ESC) {
        run->go = false;
        run->all = false;
    }
}

// The list after a deletion: the cursor stays within it and on screen, and
// the rows are filled (moving the top up by one only could leave one entry
// and 17 blank rows after a large deletion).
void relist_after_delete()
{
    list_pics();
    if (pic_list.cursor >= pic_list.count) {
        pic_list.cursor = pic_list.count > 0 ? pic_list.count - 1 : 0;
    }
    pic_list.top = fitting_top(pic_list.top, pic_list.cursor, pic_list.count, PIC_ROWS);
}

} // namespace

void delete_pics()
{
    DeleteRun run{count_marked(pic_list) > 1, false, true, false};
    bool marked_here = mark_cursor_if_none(pic_list);
    take_critical_error(); // only failures of these deletions end the loop
    for (int i = 0; i < pic_list.count && run.go && !take_critical_error(); ++i) {
        if (pic_list.marks[i] == MARK_ON) {
            delete_one(i, &run);
        }
        poll_escape(&run);
    }
    unmark_cursor(pic_list, marked_here);
    if (run.deleted) {
        relist_after_delete();
    }
}
