// Placeholder until the real code of jpeg.h lands; delete it then.
#include "readers/jpeg.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int run_jpeg(const char* name, JpegUse use)
{
    return {};
}
int show_jpeg(const char* name)
{
    return {};
}
int jpeg_decode(const char* name, RowSink sink)
{
    return {};
}
int jpeg_read_info(const char* name)
{
    return {};
}
bool jpeg_failed{};
bool jpeg_key_stop{};
bool jpeg_hicolor{};
uint16_t jpeg_screen_row{};
