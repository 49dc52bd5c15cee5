// "Show PIC": the PIC under the cursor full screen, then, for Space or PgDn,
// the next PIC of the list and, for Backspace or PgUp, the one before
// (directories passed over); any other key returns to the panel with the
// cursor on the PIC shown last.
#include "display/show_steps.h"
#include "display/viewer.h"
#include "panels/detail/pic_state.h"
#include "textui/list_box.h"
#include <cstdio>

namespace {

// The PIC beside `index` in the list one way (+1 or -1), or -1 at an end.
int pic_beside(int index, int way)
{
    for (int i = index + way; i >= 0 && i < pic_list.count; i += way) {
        if (pic_entry(i).kind != PIC_KIND_DIR) {
            return i;
        }
    }
    return -1;
}

} // namespace

void show_pics()
{
    int index = pic_list.cursor;
    for (;;) {
        int next = pic_beside(index, 1), back = pic_beside(index, -1);
        allow_show_steps(next >= 0, back >= 0);
        char name[13];
        snprintf(name, sizeof name, "%s", pic_entry(index).name);
        show_picture(name, pic_entry(index).kind);
        ShowStep step = step_of_key(showing_end_key());
        int to = step == STEP_NEXT ? next : step == STEP_BACK ? back : -1;
        if (to < 0) {
            break;
        }
        index = to;
    }
    end_show_steps();
    pic_list.cursor = index;
    pic_list.top = fitting_top(pic_list.top, index, pic_list.count, PIC_ROWS);
}
