// Program key codes as the BIOS keyboard words that deliver them.
#pragma once
#include <cstdint>

inline uint16_t bios_word_of_key(int key_code)
{
    if (key_code >= 256) {
        return uint16_t((key_code - 256) << 8);
    }
    return uint16_t(key_code & 0xFF);
}
