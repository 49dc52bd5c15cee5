// Key codes (character 1..255, else 256 + BIOS scan code) and line input.
#pragma once

// Numbers keys the way read_key returns them, so one int holds both kinds without overlap:
// characters stay below 256, other keys are 256 plus the scan code. F1, scan code 59, is therefore
// 315.
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SHIFT_TAB = 271;
constexpr int KEY_F1 = 315;
constexpr int KEY_F2 = 316;
constexpr int KEY_F3 = 317;
constexpr int KEY_F4 = 318;
constexpr int KEY_F5 = 319;
constexpr int KEY_F6 = 320;
constexpr int KEY_F7 = 321;
constexpr int KEY_F8 = 322;
constexpr int KEY_F9 = 323;
constexpr int KEY_F10 = 324;
constexpr int KEY_HOME = 327;
constexpr int KEY_UP = 328;
constexpr int KEY_PGUP = 329;
constexpr int KEY_LEFT = 331;
constexpr int KEY_RIGHT = 333;
constexpr int KEY_END = 335;
constexpr int KEY_DOWN = 336;
constexpr int KEY_PGDN = 337;
constexpr int KEY_INS = 338;
constexpr int KEY_DEL = 339;
constexpr int KEY_ALT_F2 = 361;
constexpr int KEY_ALT_LEFT = 411;
constexpr int KEY_ALT_RIGHT = 413;

int read_key();
void wait_key();
bool key_waiting();
// False on Esc, with buffer untouched; true on Enter.
bool edit_line(char* buffer, int x, int y, int max_length);
