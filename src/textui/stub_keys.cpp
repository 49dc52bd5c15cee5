// Placeholder until the real code of keys.h lands; delete it then.
#include "textui/keys.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int read_key()
{
    return {};
}
void wait_key() {}
bool key_waiting()
{
    return {};
}
bool edit_line(char* buffer, int x, int y, int max_length)
{
    return {};
}
