// Dithering a colour MIV in place into 3:3:2 bytes: the main thread's making
// (the PixelBlock and current_header), or a making's own target.
#pragma once

struct ResampleState;

void dither_miv();
void dither_miv(const ResampleState& r);
