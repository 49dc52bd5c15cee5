// The panel cycle, the frames, the help box and the centred dialog window.
#pragma once

struct ListBox;

// Codes a panel returns to the main loop besides the panel codes.
constexpr int PANEL_PIC = 1;
constexpr int PANEL_MIV = 2;
constexpr int PANEL_GROUP = 3;

void main_loop();
void draw_help_box();
void show_panel_help(const char* const labels[10]);
void draw_panel_frame(bool active, int x, int y, int width, int height);
void set_help_frame(bool active);
// Runs a panel's list with its frame lit and its labels in the help box, then
// draws the frame unlit again; returns what ended the list.
int run_panel(const char* const labels[10], const ListBox& list, int x, int y, int width,
              int height);
// Opens the centred red dialog; false when the window could not be opened.
bool open_dialog(int width, int height, const char* title, const char* bottom);
void close_dialog();
// Forgets every dialog: the window stack starts empty (start-up).
void reset_dialogs();
void ask_targa_prefix();
