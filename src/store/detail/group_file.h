// Helpers shared by the store's operations on the open group's file.
#pragma once
#include <cstdint>

// Byte offset of record n (32-bit arithmetic).
uint32_t record_offset(int n);
// Present length of the group file (move to the end and back), or -1.
int64_t group_file_length();
