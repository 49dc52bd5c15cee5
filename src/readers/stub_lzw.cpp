// Placeholder until the real code of lzw.h lands; delete it then.
#include "readers/lzw.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void lzw_reset(int code_size) {}
int lzw_next_code()
{
    return {};
}
int lzw_decode(int width)
{
    return {};
}
LzwState lzw{};
