// The headless host: keys come from a queue a test fills; the text screen,
// cursor, mode, frame buffer and DAC can be read back.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

// Thrown by the program's exit (dos_exit) under the headless host.
struct HeadlessExit {
    int code;
};
// Thrown when the program waits for a key and none is queued (after the
// test's on_wait callback, if any, has had its chance to queue more).
struct HeadlessOutOfKeys {};

void headless_install();
// Queues program key codes (a character 1..255, or 256 + scan code).
void headless_keys(std::initializer_list<int> key_codes);
void headless_key(int key_code);
void headless_type(const std::string& text);
// Called whenever the program blocks on an empty key queue; it may queue keys.
void headless_on_wait(std::function<void()> callback);

// The 25 rows of the text screen as UTF-8 text (code page 437 glyphs).
std::string headless_screen();
std::string headless_row(int row);
// A rectangle of the text screen, rows joined with '\n'.
std::string headless_text(int x, int y, int width, int height);
uint8_t headless_char(int x, int y);
uint8_t headless_attr(int x, int y);
// What the program wrote to standard output; taking it empties it.
std::string headless_take_stdout();
// How often the program blocked for a key (present before a read).
int headless_waits();
// The pixel at (x, y) of the graphics screen as stored: a palette index in
// 8-bit modes, a 5:5:5 word in HiColor modes; 0 outside the screen or in text.
uint16_t headless_pixel(int x, int y);
// Writes the frame buffer (through the DAC for 8-bit modes) as a PPM file.
bool headless_save_frame(const std::string& path);
