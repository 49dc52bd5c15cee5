// Program-wide values that live for the whole run.
#pragma once
#include <cstdint>

constexpr int PATH_MAX_DOS = 80;
constexpr const char* VERSION = "1.0";

extern char program_dir[PATH_MAX_DOS + 1];
extern char group_path[PATH_MAX_DOS + 1];
extern char output_path[PATH_MAX_DOS + 1];
extern char targa_prefix[7];
extern char start_dir[PATH_MAX_DOS + 1];
extern char start_dir_name[PATH_MAX_DOS + 1];
extern char open_group_name[13];
extern bool vesa_info_flag;
extern bool screen_ready;

// The 60000-byte MIV pixel buffer: its segment and two views of its first byte.
constexpr uint16_t PIXEL_BLOCK_SIZE = 60000;
extern uint16_t pixel_block_seg;
extern uint8_t* pixel_block;  // byte access
extern uint16_t* pixel_words; // 16-bit word access (little-endian host)
