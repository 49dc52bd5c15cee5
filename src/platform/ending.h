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
