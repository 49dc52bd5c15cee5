// "Move selected": the marked MIVs go next to the MIV under the cursor.
//
// The moves are worked out on the record numbers first, step by step as
// the records would be taken and shifted: each marked record above the
// cursor goes to the cursor's place, pushing those in between towards the
// start, each marked record below goes to the insertion place, pushing
// those in between towards the end. The group file is then written once in
// the new order (store: rewrite_records), so that it holds every record
// exactly once at every moment, however the program ends.
#include "panels/detail/miv_state.h"
#include "panels/miv_panel.h"
#include "platform/para_block.h"
#include "textui/dos_handlers.h"
#include "textui/messages.h"
#include <algorithm>
#include <vector>

namespace {

// order[k] is the record now at place k; marks follow their records.
struct Arrangement {
    std::vector<int16_t> order;
    std::vector<uint8_t> marks;
};

// The record at place `from` taken out and put back at place `to`; those
// in between move one place towards `from`.
void move_place(Arrangement& a, int from, int to)
{
    auto first = a.order.begin();
    auto marks = a.marks.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
        std::rotate(marks + from, marks + from + 1, marks + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
        std::rotate(marks + to, marks + from, marks + from + 1);
    }
}

Arrangement arrange_marked(int c, int n)
{
    Arrangement a{std::vector<int16_t>(size_t(n)), std::vector<uint8_t>(miv_marks, miv_marks + n)};
    for (int i = 0; i < n; ++i) {
        a.order[size_t(i)] = int16_t(i);
    }
    for (int i = 0; i < c;) {
        if (a.marks[size_t(i)] == MARK_ON) {
            move_place(a, i, c); // the record that moved into place i is looked at next
            a.marks[size_t(c)] = MARK_OFF;
        } else {
            ++i;
        }
    }
    int p = c;
    for (int j = c + 1; j < n; ++j) {
        if (a.marks[size_t(j)] == MARK_ON) {
            move_place(a, j, p);
            a.marks[size_t(p)] = MARK_OFF;
            ++p;
        }
    }
    return a;
}

bool in_place(const std::vector<int16_t>& order)
{
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] != int16_t(k)) {
            return false;
        }
    }
    return true;
}

} // namespace

void move_selected()
{
    if (!group.is_open || miv_list.count == 0) {
        return;
    }
    uint16_t move_block;
    if (!alloc_para_block(MAX_RECORD_SIZE, &move_block)) {
        message_box("Not enough memory");
        return;
    }
    take_critical_error(); // a failure left from an earlier command is not this one's
    Arrangement a = arrange_marked(miv_list.cursor, miv_list.count);
    bool ok = in_place(a.order) || rewrite_records(a.order.data(), int(a.order.size()), move_block);
    ok = !take_critical_error() && ok;
    set_all_marks(miv_list, MARK_OFF);
    refresh_miv_keeping_view(false);
    free_para_block(move_block);
    if (!ok && !change_refused()) { // a refusal has said why already
        message_box("Can't update group file");
    }
}
