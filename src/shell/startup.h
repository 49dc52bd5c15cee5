// Entry, command line, start-up and shutdown.
#pragma once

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
