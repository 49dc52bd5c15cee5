// Placeholder until the real code of messages.h lands; delete it then.
#include "textui/messages.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void message_box(const char* message) {}
[[noreturn]] void fatal_error(const char* message)
{
    std::abort();
}
int choose(const char* question, const char* choices, int initial)
{
    return {};
}
