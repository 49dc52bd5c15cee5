// The real terminal: raw input mode and its undoing, the window size,
// waiting for input or a resize, and putting the terminal back on signals.
#pragma once
#include <cstddef>
#include <string>

struct TtySize {
    int columns = 0, rows = 0;
    int width_px = 0, height_px = 0; // 0 when the terminal does not say
};

// Why standard input or output cannot be the terminal, or nullptr when both
// are ttys.
const char* tty_unusable();
// Raw input (no echo, no line editing, no signals from keys, no flow
// control); output processing stays on. Installs the signal handlers.
void tty_open();
bool tty_is_open();
// Sequences that put the screen back, written before the original modes
// are restored (at the end and on a fatal signal).
void tty_set_screen_restore(const std::string& sequence);
// Writes the screen restore (if any) and the original modes; safe to call
// more than once.
void tty_restore();
void tty_write(const char* bytes, size_t length);
inline void tty_write(const std::string& text)
{
    tty_write(text.data(), text.size());
}
TtySize tty_size();

constexpr int TTY_INPUT = 1;   // bytes were read
constexpr int TTY_RESIZED = 2; // the window changed its size
constexpr int TTY_CLOSED = 4;  // the terminal is gone
// Waits up to timeout_ms (-1: without end) for input or a resize and appends
// the bytes read. Answers a combination of the TTY_ flags, 0 on timeout.
int tty_wait(int timeout_ms, std::string& bytes);
