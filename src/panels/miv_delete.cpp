// "Delete MIVs": the marked MIVs, or the one under the cursor, asked one by one.
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>

namespace {

constexpr int ANSWER_YES = 1;
constexpr int ANSWER_ALL = 3;

int ask_delete(int i, bool several)
{
    char question[32];
    snprintf(question, sizeof question, "Delete %s?", miv_pic_name(i));
    return choose(question, several ? " Yes / No/ All/" : " Yes / No/", 1);
}

// Record i leaves the group; its mark leaves the table and the cursor
// follows. A deletion that failed left the group as it was, marks and all.
bool delete_one(int i)
{
    bool ok = delete_record(i);
    if (ok) {
        for (int k = i; k < miv_list.count - 1; ++k) {
            miv_marks[k] = miv_marks[k + 1];
        }
        miv_marks[miv_list.count - 1] = MARK_OFF;
    }
    refresh_miv_keeping_view(false);
    if (ok && miv_list.cursor >= i && miv_list.cursor > 0) {
        --miv_list.cursor;
        if (miv_list.cursor < miv_list.top) {
            --miv_list.top;
        }
    }
    // The rows stay filled: after many deletions near the end the top
    // would otherwise leave the list one entry long on screen.
    miv_list.top = fitting_top(miv_list.top, miv_list.cursor, miv_list.count, MIV_ROWS);
    push_view();
    draw_miv_rows();
    pop_view();
    return ok;
}

} // namespace

void delete_mivs()
{
    if (!group.is_open || miv_list.count == 0) {
        return;
    }
    int marked = count_marked(miv_list);
    if (marked == 0) {
        miv_marks[miv_list.cursor] = MARK_ON;
    }
    take_critical_error(); // a failure left from an earlier command is not this one's
    bool all = false;
    bool go = true;
    for (int i = 0; i < group.header.miv_count && go && !take_critical_error();) {
        bool deleted = false;
        if (miv_marks[i] == MARK_ON) {
            int answer = all ? ANSWER_YES : ask_delete(i, marked > 1);
            if (answer == 0) {
                go = false;
            } else if (answer == ANSWER_ALL) {
                all = true;
            }
            if (all || answer == ANSWER_YES) {
                deleted = true;
                if (!delete_one(i)) {
                    // A record that could not be moved down: stop and say so
                    // (a refusal has said why already).
                    if (!change_refused()) {
                        message_box("Can't update group file");
                    }
                    go = false;
                }
            }
        }
        if (!deleted) {
            ++i;
        }
        if (key_waiting() && read_key() == KEY_ESC) {
            go = false;
            all = false;
        }
    }
    // The mark given to the MIV under the cursor goes, wherever it now is.
    if (marked == 0) {
        set_all_marks(miv_list, MARK_OFF);
    }
}
