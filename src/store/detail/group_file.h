// Helpers shared by the store's operations on the open group's file.
#pragma once
#include <cstdint>

// Byte offset of record n (32-bit arithmetic).
uint32_t record_offset(int n);
// Moves the file pointer to record n; false when the move failed.
bool seek_to_record(int n);
// Present length of the group file (move to the end and back), or -1.
int64_t group_file_length();
// Writes the 40 header bytes at offset 0; false unless all went out.
bool write_header_bytes();
// Ends the file behind record n - 1; false unless it now ends there.
bool cut_to_records(int n);
