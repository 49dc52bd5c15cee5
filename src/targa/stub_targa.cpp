// Placeholder until the real code of targa.h lands; delete it then.
#include "targa/targa.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

bool write_targa_page(bool rgb332)
{
    return {};
}
bool write_targa_grey()
{
    return {};
}
bool write_targa_rgb332()
{
    return {};
}
bool write_targa_hicolor()
{
    return {};
}
