// Key codes from the BIOS keyboard: a character, else 256 + scan code.
#include "textui/keys.h"
#include "platform/keyboard.h"

namespace {
constexpr uint8_t EXTENDED_PREFIX = 0xE0; // the separate cursor block
}

int read_key()
{
    uint16_t word = bios_read_key(); // INT 16h AH=10h
    uint8_t character = uint8_t(word & 0xFF);
    uint8_t scan = uint8_t(word >> 8);
    if (character == 0 || character == EXTENDED_PREFIX) {
        return 256 + scan;
    }
    return character;
}

void wait_key()
{
    read_key();
}

bool key_waiting()
{
    return dos_key_waiting(); // INT 21h AH=0Bh
}
