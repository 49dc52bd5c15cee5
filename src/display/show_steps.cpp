// Stepping from one picture shown full screen to the next or the one before.
#include "display/show_steps.h"
#include "textui/keys.h"

namespace {

constexpr int KEY_SPACE = ' ';

bool stepping = false, step_next = false, step_back = false;
int end_key = 0;

} // namespace

ShowStep step_of_key(int key)
{
    switch (key) {
    case KEY_SPACE:
    case KEY_PGDN:
        return STEP_NEXT;
    case KEY_BACKSPACE:
    case KEY_PGUP:
        return STEP_BACK;
    default:
        return STEP_NONE;
    }
}

void allow_show_steps(bool next, bool back)
{
    stepping = true;
    step_next = next;
    step_back = back;
}

void end_show_steps()
{
    stepping = false;
}

void begin_showing()
{
    end_key = 0;
}

bool key_ends_showing(int key)
{
    ShowStep step = step_of_key(key);
    if (stepping && ((step == STEP_NEXT && !step_next) || (step == STEP_BACK && !step_back))) {
        return false; // at an end of the list: the picture stays
    }
    end_key = key;
    return true;
}

void wait_showing_key()
{
    while (!key_ends_showing(read_key())) {
    }
}

int showing_end_key()
{
    return end_key;
}
