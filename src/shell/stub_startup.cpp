// Placeholder until the real code of startup.h lands; delete it then.
#include "shell/startup.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int parse_command_line(int argc, char** argv)
{
    return {};
}
bool validate_path(char* path)
{
    return {};
}
void startup(const char* program_path, bool vesa_info) {}
void shutdown() {}
void print_usage() {}
