// Holding the end of the program over a change of a file.
#include "platform/ending.h"
#include <csignal>

namespace {

volatile sig_atomic_t holds = 0;
volatile sig_atomic_t waiting_signal = 0;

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
