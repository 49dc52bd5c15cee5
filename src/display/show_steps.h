// Pictures shown full screen one after another: Space and PgDn step to the
// next, Backspace and PgUp to the one before. The caller says where a step
// can go; the viewers end a showing on any key but a step with nowhere to go.
#pragma once

enum ShowStep { STEP_NONE, STEP_NEXT, STEP_BACK };

// The step a key asks for.
ShowStep step_of_key(int key);
// Showings step from now on, and which ways they may go; a step key with
// nowhere to go does nothing. Until then, and after end_show_steps, every
// key ends a showing as it always did.
void allow_show_steps(bool next, bool back);
void end_show_steps();

// For the viewers: a showing begins, with no key that ended it yet.
void begin_showing();
// Whether a key pressed during a showing ends it (kept as the key that
// did): every key but a step that has nowhere to go, which is dropped.
bool key_ends_showing(int key);
// Waits until a key ends the showing.
void wait_showing_key();
// The key that ended the last showing; 0 when none did (it ended on an
// error).
int showing_end_key();
