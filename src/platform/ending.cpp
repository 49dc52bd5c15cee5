// Holding the end of the program over a change of a file.
#include "platform/ending.h"
#include <csignal>

namespace {

volatile sig_atomic_t holds = 0;
volatile sig_atomic_t waiting_signal = 0;
QuitHandler quit_handler = nullptr;
bool quit_asked = false;

} // namespace

void hold_ending()
{
    holds = holds + 1;
}

void release_ending()
{
    if (holds > 0) {
        holds = holds - 1;
    }
    if (holds == 0 && waiting_signal != 0) {
        int signal_number = waiting_signal;
        waiting_signal = 0;
        raise(signal_number); // the host's handler now ends the program
    }
}

bool ending_deferred(int signal_number)
{
    if (holds == 0) {
        return false;
    }
    waiting_signal = signal_number;
    return true;
}

void set_quit_handler(QuitHandler handler)
{
    quit_handler = handler;
}

void request_quit()
{
    quit_asked = true;
}

bool quit_requested()
{
    return quit_asked;
}

void quit_if_requested()
{
    if (quit_asked && quit_handler && holds == 0) {
        quit_asked = false;
        quit_handler();
    }
}
