// Message boxes, fatal errors and choice prompts.
#pragma once

void message_box(const char* message);
[[noreturn]] void fatal_error(const char* message);
// 0 on ESC, else the chosen choice counted from 1.
int choose(const char* question, const char* choices, int initial);
