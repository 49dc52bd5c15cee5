// DOS critical-error (INT 24h) and break (INT 23h) handling.
#pragma once
#include <cstdint>

// Each thread's own: a failure is remembered for the code that made the call.
extern thread_local constinit uint8_t critical_error_flag;

bool take_critical_error();
void install_text_error_handler();
void install_graphics_error_handler();
void install_break_handler();
int text_error_handler();
int graphics_error_handler();
int break_handler();
