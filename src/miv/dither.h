// Dithering a colour MIV in place into 3:3:2 bytes: the current making's
// (the PixelBlock and current_header unless its owner gave its own).
#pragma once

void dither_miv();
