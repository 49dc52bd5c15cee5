// The help box: the panels drawn inactive, then the keys every panel shares.
#include "panels/group_panel.h"
#include "panels/miv_panel.h"
#include "panels/pic_panel.h"
#include "shell/main_loop.h"
#include "textui/text_screen.h"

namespace {

constexpr int ATTR_ACTIVE = 0x07;

const char* const HELP_TEXT = "F1 \n\rF2 \n\rF3 \n\rF4 \n\rF5 \n\rF6 \n\rF7 \n\rF8 \n\r"
                              "F9  Output file\n\rF10 Setup\n\rINS\n\r"
                              "\x11\xC4\xD9"
                              "\n\r\n%c %c Change panel\n\rESC Exit program";

} // namespace

void draw_help_box()
{
    draw_pic_panel();
    draw_group_panel();
    draw_miv_panel();
    set_view(61, 2, 17, 21);
    clear_view(' ');
    set_text_attr(ATTR_ACTIVE);
    write_fmt(HELP_TEXT, 27, 26);
}
