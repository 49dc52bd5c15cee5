// The MIV of a picture for the open group.
#pragma once
#include "readers/picture.h"

// Size checks, then the maker of the open group's type; 1 when the MIV is
// ready in the PixelBlock.
int make_miv_for_group(const char* name, PicKind kind);
