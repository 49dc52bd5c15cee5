// Placeholders until the real shell code lands; each goes as it is built.
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "shell/dos_handlers.h"

// Gives the shell's functions bodies that do nothing and its variables zero values, so that code
// using them can link. Functions with a result return false, zero or an empty string, and output
// arguments are left unwritten.
bool take_critical_error() { return {}; }
void install_text_error_handler() {}
void install_graphics_error_handler() {}
void install_break_handler() {}
int text_error_handler() { return {}; }
int graphics_error_handler() { return {}; }
int break_handler() { return {}; }
uint8_t critical_error_flag{};

#include "shell/globals.h"

char program_dir[PATH_MAX_DOS + 1]{};
char group_path[PATH_MAX_DOS + 1]{};
char output_path[PATH_MAX_DOS + 1]{};
char targa_prefix[7]{};
char start_dir[PATH_MAX_DOS + 1]{};
char start_dir_name[PATH_MAX_DOS + 1]{};
char open_group_name[13]{};
bool vesa_info_flag{};
bool screen_ready{};
uint16_t pixel_block_seg{};
uint8_t* pixel_block{};
uint16_t* pixel_words{};

#include "shell/main_loop.h"

void main_loop() {}
void draw_help_box() {}
void show_panel_help(const char* const labels[10]) {}
void draw_panel_frame(bool active, int x, int y, int width, int height) {}
void set_help_frame(bool active) {}
// False means no window opened, so ask_targa_prefix(), for one, would return without prompting.
bool open_dialog(int width, int height, const char* title, const char* bottom) { return {}; }
void close_dialog() {}
void ask_targa_prefix() {}

#include "shell/para_block.h"

// Reports failure and leaves *segment as it was, so the caller has no block to use.
bool alloc_para_block(uint16_t size, uint16_t* segment) { return {}; }
void free_para_block(uint16_t segment) {}

#include "shell/setup_dialog.h"

void setup_dialog() {}
const char* setup_row_text(int row) { return ""; }
int setup_keys(int key, int* current, int* top, int* count) { return {}; }

#include "shell/setup_options.h"

void load_setup() {}
void save_setup() {}
// The seven options are all 0, which for keep_aspect means No.
SetupOptions setup{};

#include "shell/startup.h"

// Returns 0, the exit code of a normal end, without reading the arguments.
int parse_command_line(int argc, char** argv) { return {}; }
// Refuses every path and leaves its text unchanged.
bool validate_path(char* path) { return {}; }
void startup(const char* program_path, bool vesa_info) {}
void shutdown() {}
void print_usage() {}
