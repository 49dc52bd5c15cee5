// The centred red dialog window of every form and progress display. While
// one is open the help box's frame is unlit.
#pragma once

// False when the window could not be opened (nothing changed then).
bool open_dialog(int width, int height, const char* title, const char* bottom);
// Closes the top dialog, if it is the top window.
void close_dialog();
// Forgets every dialog: the window stack starts empty (start-up).
void reset_dialogs();
