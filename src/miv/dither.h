// Dithering a colour MIV in place into 3:3:2 bytes.
#pragma once

void dither_miv();
