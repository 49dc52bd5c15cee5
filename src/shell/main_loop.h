// The panel cycle, the help box and the Targa prefix prompt.
#pragma once

void main_loop();
// Draws the three panels inactive, then the help box's text.
void draw_help_box();
void ask_targa_prefix();
