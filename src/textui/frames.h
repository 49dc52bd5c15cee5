// The frames of the three panels and of the help box, the help box's key
// labels, and a panel's list run inside its lit frame.
#pragma once

struct ListBox;

// A single frame (double when active) around x, y, width, height of the
// top window.
void draw_panel_frame(bool active, int x, int y, int width, int height);
// The help box's frame: double while a panel runs, single under a dialog.
void set_help_frame(bool active);
// The ten key labels of the active panel: F1 to F8, then Ins and Enter.
void show_panel_help(const char* const labels[10]);
// Runs a panel's list with its frame lit and its labels in the help box, then
// draws the frame unlit again; returns what ended the list.
int run_panel(const char* const labels[10], const ListBox& list, int x, int y, int width,
              int height);
