// Placeholder until the real code of picture.h lands; delete it then.
#include "readers/picture.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int read_picture_info(const char* name, PicKind kind)
{
    return {};
}
int show_picture(const char* name, PicKind kind)
{
    return {};
}
int decode_picture(const char* name, PicKind kind, RowSink sink)
{
    return {};
}
int make_miv_for_group(const char* name, PicKind kind)
{
    return {};
}
PictureInfo picture_info{};
