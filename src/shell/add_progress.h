// The progress of "vimbral add" on standard error while it is a terminal:
// pictures done of all, their rate and the time left, on one line that is
// written over; nothing where standard error is a file or a pipe.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>

struct AddProgress {
    FILE* err;
    bool shown; // standard error is a terminal
    size_t total;
    std::chrono::steady_clock::time_point start, drawn;
    bool on_screen; // the line is there to be cleared
};

void start_progress(AddProgress& p, FILE* err, size_t total);
// `done` of the total gone through; drawn a few times a second at most.
void show_progress(AddProgress& p, size_t done);
// Before a line of its own on standard error, and at the end.
void clear_progress(AddProgress& p);
