// A thread that makes pictures ahead of their turn shows and asks nothing:
// the screen, the keyboard and the critical-error prompt belong to the main
// thread. Whatever would reach them from such a thread is refused and
// noted; its owner then drops the work, which is done again in its turn on
// the main thread, where the user sees what it has to say.
#pragma once
#include <atomic>

// Makes this thread quiet for good. `cancel` set means the owner wants the
// work stopped: the thread then sees ESC waiting. `sharing` is how many
// quiet threads share what one making may take (the JPEG library's memory).
void begin_quiet_thread(const std::atomic<bool>* cancel, int sharing);
bool quiet_thread();
// On a quiet thread: notes the refusal and answers true, and the caller
// must leave the screen and keyboard alone. False on any other thread.
bool refuse_on_quiet_thread();
// Whether anything was refused since the last call, and forgets it.
bool take_quiet_refusal();
// The owner wants the work stopped (never on the main thread).
bool quiet_cancelled();
// 1 on the main thread.
int quiet_sharing();
