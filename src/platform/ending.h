// Requests from outside to end the program (the host's SIGTERM and SIGHUP)
// wait while the program holds them: a file is half changed, and ending now
// would leave it so. The request is carried out when the last hold ends.
#pragma once

void hold_ending();
void release_ending();
// For the host's signal handler (async-signal-safe): true when the program
// holds endings now; the signal is then kept and raised again at the release.
bool ending_deferred(int signal_number);
