// Placeholder until the real code of main_loop.h lands; delete it then.
#include "shell/main_loop.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void main_loop() {}
void draw_help_box() {}
void show_panel_help(const char* const labels[10]) {}
void draw_panel_frame(bool active, int x, int y, int width, int height) {}
void set_help_frame(bool active) {}
bool open_dialog(int width, int height, const char* title, const char* bottom)
{
    return {};
}
void close_dialog() {}
void ask_targa_prefix() {}
