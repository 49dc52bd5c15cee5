// Requests from outside to end the program (the host's SIGTERM and SIGHUP)
// wait while the program holds them: a file is half changed, and ending now
// would leave it so. The request is carried out when the last hold ends.
#pragma once

void hold_ending();
void release_ending();
// For the host's signal handler (async-signal-safe): true when the program
// holds endings now; the signal is then kept and raised again at the release.
bool ending_deferred(int signal_number);

// The user's own request to end the program, from the key the host's notice
// names while the screen cannot be seen. The program installs its clean end
// (what a confirmed exit does); it is carried out when the program next waits
// for a key with nothing held, so never in the middle of work or of a change
// of a file. Without a handler the request waits for one.
using QuitHandler = void (*)();
void set_quit_handler(QuitHandler handler);
void request_quit();
bool quit_requested();
// For the keyboard, before it waits: ends the program when a request waits.
void quit_if_requested();

// The user's request to stop the work at hand, for work that runs without
// a terminal and stops only between two of its steps (a command word): once
// interrupts are caught, SIGINT no longer ends the program at once but is
// noted here, for the work to stop at its next step. A SIGINT the program
// was started to ignore stays ignored.
void catch_interrupts();
bool interrupt_requested();

// Work running beside the main thread that must stop before the program
// ends (worker threads that use the machine) is registered with its stop.
// Every way the program ends runs the stops first, before anything is
// destroyed: dos_exit, and the host's end when the terminal goes away. Only
// the main thread adds, removes and runs them.
using EndingStop = void (*)(void* context);
void add_ending_stop(EndingStop stop, void* context);
void remove_ending_stop(EndingStop stop, void* context);
// Runs every stop added, the last added first, and forgets them.
void run_ending_stops();
// For a thread the program starts beside the main one, first thing: the
// signals that end the program or tell of a resize are left to the main
// thread, where the ending is decided.
void leave_signals_to_main_thread();
