// "Move selected": the marked MIVs go next to the MIV under the cursor.
//
// Each marked record is taken into current_header and the PixelBlock, the
// records between it and its new place are shifted by one through the move
// block, and the taken record is put into the place that is left free. When a
// read or write fails, the shifting stops at once and the taken record goes
// into the free place reached so far, so no record is lost or doubled.
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
#include "shell/dos_handlers.h"
#include "shell/para_block.h"
#include "textui/messages.h"

namespace {

uint16_t move_block;

bool take_record(int n)
{
    bool ok = get_record(n);
    return !take_critical_error() && ok;
}

// One record moved by one place, from `from` to `to`.
bool shift_record(int from, int to)
{
    bool ok = get_raw_record(from, move_block) && put_raw_record(to, move_block);
    return !take_critical_error() && ok;
}

// The taken record i goes to place c; the records i+1..c move one place
// towards the start, with their marks. False when a step failed.
bool move_down_to(int i, int c)
{
    if (!take_record(i)) {
        return false;
    }
    int free_place = i;
    bool ok = true;
    for (int j = i + 1; j <= c && ok; ++j) {
        ok = shift_record(j, j - 1);
        if (ok) {
            miv_marks[j - 1] = miv_marks[j];
            miv_marks[j] = 0;
            free_place = j;
        }
    }
    put_record(free_place);
    miv_marks[free_place] = 0;
    return !take_critical_error() && ok;
}

// The taken record j goes to place p; the records p..j-1 move one place
// towards the end. False when a step failed.
bool move_up_to(int j, int p)
{
    if (!take_record(j)) {
        return false;
    }
    int free_place = j;
    bool ok = true;
    for (int k = j; k > p && ok; --k) {
        ok = shift_record(k - 1, k);
        if (ok) {
            free_place = k - 1;
        }
    }
    put_record(free_place);
    return !take_critical_error() && ok;
}

bool move_marked(int c, int n)
{
    bool ok = true;
    for (int i = 0; i < c && ok;) {
        if (miv_marks[i] == 1) {
            // The record that moved into place i is looked at next.
            ok = move_down_to(i, c);
        } else {
            ++i;
        }
    }
    int p = c;
    for (int j = c + 1; j < n && ok; ++j) {
        if (miv_marks[j] == 1) {
            ok = move_up_to(j, p);
            ++p;
        }
    }
    return ok;
}

} // namespace

void move_selected()
{
    if (!group.is_open || miv_listed == 0) {
        return;
    }
    if (!alloc_para_block(MAX_RECORD_SIZE, &move_block)) {
        message_box("Not enough memory");
        return;
    }
    take_critical_error(); // a failure left from an earlier command is not this one's
    bool ok = move_marked(miv_cursor, miv_listed);
    for (int i = 0; i < miv_listed; ++i) {
        miv_marks[i] = 0;
    }
    refresh_miv_keeping_view(false);
    free_para_block(move_block);
    if (!ok) {
        message_box("Can't update group file");
    }
}
