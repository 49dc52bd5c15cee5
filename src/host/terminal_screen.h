// The full-screen session of the terminal host: the alternate screen showing
// the text cells or the frame buffer, started when the program first shows
// something and ended before its standard output reaches the terminal again.
#pragma once
#include "host/graphics_present.h"
#include "host/key_decode.h"
#include "host/tty.h"

// Answers the terminal gave to the start-up queries (read with the keys).
extern TerminalReplies terminal_replies;

// The cells of a window of `size` and the pixels of one: the tty's, else
// the terminal's answer, else 8 x 16.
TermGeometry window_geometry(const TtySize& size, const TerminalReplies& replies);

bool screen_session_on();
// Whether the program shows anything: a non-blank text screen or a graphics mode.
bool screen_session_wanted();
void screen_session_end();
// Draws what changed; `waiting` presents at once, otherwise at most every
// 50 ms (and seldom enough that a slow picture costs the work little).
void screen_present(bool waiting);
// The window changed its size: the next frame is drawn in full.
void screen_resized();
// Whether the text screen is hidden from the user: the window is too small
// for it, or the notice is still up (the screen has not been drawn since).
bool screen_text_hidden();
