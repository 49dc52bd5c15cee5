// Placeholder until the real code of dither.h lands; delete it then.
#include "miv/dither.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void dither_miv() {}
