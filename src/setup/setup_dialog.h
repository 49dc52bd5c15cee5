// The F10 setup dialog.
#pragma once

void setup_dialog();
const char* setup_row_text(int row);
int setup_keys(int key, int* current, int* top, int* count);
