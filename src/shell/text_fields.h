// Texts made safe for the two forms `list` writes.
#pragma once
#include <string>
#include <string_view>

// A tab-separated field: backslash, tab, line feed and carriage return as
// \\, \t, \n and \r, so a field never splits a line or a column.
std::string tsv_field(std::string_view text);
// A JSON string, quotes included. Valid UTF-8 is kept; every other byte
// stands for the character of its value (\u0080 ... \u00ff), so any bytes
// a file holds make valid JSON.
std::string json_string(std::string_view text);
