// The one-line text field: typing and Backspace at the end of the text only.
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cstring>

namespace {

// Reads one line of text in a fixed field, redrawing the whole field before each key. Typing
// collects in a local buffer padded with blanks; the caller's buffer is written only on Enter, so
// Esc leaves it as it was.
constexpr int FIELD_MAX = 80;
constexpr unsigned char ACCENTED[] = {0x97, 0x8A, 0x82, 0x85, 0x95, 0x8D};

bool accepted(int key)
{
    if (key >= 32 && key <= 126) {
        return true;
    }
    for (unsigned char c : ACCENTED) {
        if (key == c) {
            return true;
        }
    }
    return false;
}

} // namespace

bool edit_line(char* buffer, int x, int y, int max_length)
{
    // The buffer holds max_length + 1 bytes; the field is never longer than 80.
    int max = max_length < 0 ? 0 : (max_length > FIELD_MAX ? FIELD_MAX : max_length);
    char work[FIELD_MAX + 1];
    std::memset(work, ' ', FIELD_MAX);
    // Ending the text at max prints the field at full width, so the blank put in by Backspace
    // wipes the old character.
    work[max] = 0;
    int position = 0;
    show_cursor();
    for (;;) {
        goto_xy(x, y);
        put_text(work);
        goto_xy(x + position, y);
        int key = read_key();
        if (key < 256 && accepted(key)) {
            if (position < max) {
                work[position++] = char(key);
            }
        } else if (key == KEY_BACKSPACE) {
            if (position > 0) {
                work[--position] = ' ';
            }
        } else if (key == KEY_ESC) {
            hide_cursor();
            return false;
        } else if (key == KEY_ENTER) {
            // Copies up to position only, which leaves the padding out but keeps typed trailing
            // blanks.
            std::memcpy(buffer, work, position);
            buffer[position] = 0;
            hide_cursor();
            return true;
        }
    }
}
