// Holding the end of the program over a change of a file.
#include "platform/ending.h"
#include <csignal>
#include <pthread.h>
#include <vector>

namespace {

// Decides when a request to end or interrupt the program takes effect. Signals that come while
// holds is above zero are kept in waiting_signal and raised again at the last release, while quit
// and interrupt requests are flags the program polls. Stops registered for other work are run from
// a stack when the program ends.
volatile sig_atomic_t holds = 0;
volatile sig_atomic_t waiting_signal = 0;
volatile sig_atomic_t interrupted = 0;
QuitHandler quit_handler = nullptr;
bool quit_asked = false;

struct Stop {
    EndingStop stop;
    void* context;
};
std::vector<Stop> stops;

} // namespace

void hold_ending()
{
    holds = holds + 1;
}

void release_ending()
{
    // A release without a hold leaves the count at 0.
    if (holds > 0) {
        holds = holds - 1;
    }
    if (holds == 0 && waiting_signal != 0) {
        int signal_number = waiting_signal;
        // Cleared before the raise, so a later release does not raise it again.
        waiting_signal = 0;
        raise(signal_number); // the host's handler now ends the program
    }
}

bool ending_deferred(int signal_number)
{
    if (holds == 0) {
        return false;
    }
    // Only one signal is kept; a later one replaces it.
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
        // Cleared first, so a handler that waits for a key itself is not entered again.
        quit_asked = false;
        quit_handler();
    }
}

static void note_interrupt(int)
{
    interrupted = 1;
}

void catch_interrupts()
{
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    if (before.sa_handler == SIG_IGN) {
        return; // started to ignore it (in the background, under nohup): so it stays
    }
    struct sigaction action {};
    action.sa_handler = note_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a read under way goes on, not failed
    sigaction(SIGINT, &action, nullptr);
}

bool interrupt_requested()
{
    return interrupted != 0;
}

void add_ending_stop(EndingStop stop, void* context)
{
    stops.push_back(Stop{stop, context});
}

void remove_ending_stop(EndingStop stop, void* context)
{
    // Searches from the back, so of equal entries the one added last goes.
    for (size_t i = stops.size(); i-- > 0;) {
        if (stops[i].stop == stop && stops[i].context == context) {
            stops.erase(stops.begin() + long(i));
            return;
        }
    }
}

void run_ending_stops()
{
    while (!stops.empty()) {
        Stop last = stops.back();
        // Taken off before it runs, so a stop that ends up here again is not run twice.
        stops.pop_back();
        last.stop(last.context);
    }
}

void leave_signals_to_main_thread()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGPIPE}) {
        sigaddset(&signals, signal_number);
    }
    // Threads started from this one inherit the blocked set.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}
