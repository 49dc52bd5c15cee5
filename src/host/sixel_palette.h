// Pictures for the sixel encoder: RGBA pixels turned into palette indexes
// and a palette of at most 256 colours on the DAC's 6-bit scale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// An 8-bit channel on the 6-bit scale (a DAC level scaled to 8 bits comes
// back as itself).
uint8_t level_of(uint8_t channel);
// Fills `indexes` (one per pixel) and `palette` (6-bit levels). A picture of
// at most 256 colours (on the 6-bit scale) keeps them exactly; one of more
// gets 256 by median cut over its distinct colours, not over its pixels, so
// a large plain background does not take the palette from small pictures.
void index_colours(const uint8_t* rgba, size_t pixels, std::vector<uint8_t>& indexes,
                   uint8_t palette[256][3]);
