// The keyboard service: INT 16h AH=10h and INT 21h AH=0Bh over the host's keys.
#include "platform/keyboard.h"
#include "platform/dos.h"
#include "platform/ending.h"
#include "platform/host.h"
#include <deque>

namespace {
std::deque<uint16_t> keys;
constexpr uint8_t CTRL_C = 3;
} // namespace

uint16_t bios_read_key()
{
    while (keys.empty()) {
        quit_if_requested();
        host().present(true);
        host().wait_input(-1);
    }
    uint16_t key = keys.front();
    keys.pop_front();
    return key;
}

bool dos_key_waiting()
{
    if (keys.empty()) {
        host().present(false);
        host().wait_input(0);
    }
    // DOS takes a waiting Ctrl-C itself and calls the break handler.
    while (!keys.empty() && (keys.front() & 0xFF) == CTRL_C) {
        keys.pop_front();
        if (InterruptHandler handler = dos_get_vector(0x23)) {
            handler();
        }
    }
    return !keys.empty();
}

void keyboard_push(uint16_t key_word)
{
    keys.push_back(key_word);
}

bool keyboard_empty()
{
    return keys.empty();
}

void keyboard_clear()
{
    keys.clear();
}
