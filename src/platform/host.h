// What the platform asks of the host that shows the emulated PC: the terminal
// for a person, the headless host for tests.
#pragma once
#include <cstddef>

struct Host {
    // Show the screen (text cells or frame buffer) when it changed. `waiting`
    // is true right before a blocking key read; otherwise the host may skip
    // presenting to keep at most one frame every 50 ms.
    void (*present)(bool waiting);
    // Wait up to timeout_ms (-1: until input) and put decoded keys into the
    // keyboard queue. 0 polls without waiting.
    void (*wait_input)(int timeout_ms);
    // The program's standard output (the host decides where it goes while a
    // full-screen session is on).
    void (*write_stdout)(const char* text, size_t length);
    // End the program: put the terminal back, then exit with the code. It
    // never returns (clang takes no [[noreturn]] on a function pointer).
    void (*exit)(int code);
};

void set_host(const Host* host);
const Host& host();
