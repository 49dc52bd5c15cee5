// "Debug info" (Alt-F2): the free memory of the program's two heaps.
#include "panels/detail/pic_state.h"
#include "platform/memory.h"
#include "textui/dialog.h"
#include "textui/keys.h"
#include "textui/text_screen.h"

void show_debug_info()
{
    if (!open_dialog(40, 10, "Debug info", "")) {
        return;
    }
    write_fmt("coreleft   : %u\n\r", unsigned(near_core_left()));
    write_fmt("farcoreleft: %lu\n\r", static_cast<unsigned long>(far_core_left()));
    wait_key();
    close_dialog();
}
