// Entry, command line, start-up and shutdown.
#pragma once
#include "platform/dos.h"

constexpr const char* VERSION = "1.0";

// The directory the program started in, given back at shutdown.
extern char start_dir[PATH_MAX_DOS + 1];
// "-v": list the display modes found before starting.
extern bool vesa_info_flag;

// Applies the options, then runs start-up, the main loop and shutdown, and
// prints the exit banner. Returns the exit code of a normal end.
int parse_command_line(int argc, char** argv);
// Applies the options alone: a bad one ends the program with its message.
void read_options(int argc, char** argv);
bool validate_path(char* path);
void startup(const char* program_path, bool vesa_info);
void shutdown();
void print_usage();
// The banner on standard output after shutdown, with the version.
void print_exit_banner();
