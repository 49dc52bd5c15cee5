// The keyboard: a queue of BIOS key words (scan code << 8 | character) that
// the host fills, read with INT 16h and tested with INT 21h AH=0Bh.
#pragma once
#include <cstdint>

// INT 16h AH=10h: waits for a key; AH = scan code, AL = character.
uint16_t bios_read_key();
// INT 21h AH=0Bh: whether a key is waiting, without waiting (the host is
// polled, no busy wait). A waiting Ctrl-C is taken and INT 23h is called.
bool dos_key_waiting();

// Hosts put keys here.
void keyboard_push(uint16_t key_word);
bool keyboard_empty();
void keyboard_clear();
