// Placeholder until the real code of gif.h lands; delete it then.
#include "readers/gif.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int gif_read_info(const char* name)
{
    return {};
}
int gif_decode(const char* name, RowSink sink)
{
    return {};
}
int read_gif_header(const char* name)
{
    return {};
}
void read_colour_table(int entries) {}
int decode_gif_rows(int width)
{
    return {};
}
RowSink row_sink{};
