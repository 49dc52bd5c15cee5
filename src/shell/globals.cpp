// Program-wide values; start-up gives them their values.
#include "shell/globals.h"

// Defines the paths, names, flags and pixel buffer pointers that globals.h declares; they begin
// empty, false, zero or null.
char program_dir[PATH_MAX_DOS + 1];
char group_path[PATH_MAX_DOS + 1];
char output_path[PATH_MAX_DOS + 1];
char targa_prefix[7];
char start_dir[PATH_MAX_DOS + 1];
char start_dir_name[PATH_MAX_DOS + 1];
char open_group_name[13];
bool vesa_info_flag;
bool screen_ready;

uint16_t pixel_block_seg;
uint8_t* pixel_block;
uint16_t* pixel_words;
