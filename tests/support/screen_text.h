// Cutting text out of screen rows the tests kept as UTF-8.
#pragma once
#include <string>
#include <vector>

// The rectangle of `rows` at column x, row y, counted in characters (not
// bytes), its rows joined with '\n'.
std::string text_rect(const std::vector<std::string>& rows, int x, int y, int width, int height);
