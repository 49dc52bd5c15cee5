// What the makers, the set-up and the sinks share besides ResampleState.
#pragma once
#include <cstdint>

// Positions count in 1/10000 of a source pixel; weights are whole percent.
constexpr uint32_t STEP_UNIT = 10000;
constexpr uint32_t WEIGHT_UNIT = 100;
// The widest MIV a group can have; the work areas hold this many columns.
constexpr int MAX_MIV_COLUMNS = 200;
constexpr int MAX_MIV_ROWS = 150;

bool obtain_work_areas();
void release_work_areas();

// Writes one finished MIV row into the PixelBlock from the column sums and
// the current work row's share y_weight (nothing once out_height rows are in).
void finish_grey_row();
void finish_colour_row();
// After the decoding, whatever its result: the last MIV row when the picture
// ended (or stopped) before the sink finished it. Rows that never arrived
// stay zero.
void flush_last_row(bool colour);

// An average of a sum over a step whose divisor is step / 1000.
inline int32_t step_average(int32_t sum, uint16_t divisor)
{
    return sum == 0 ? 0 : sum * 10 / divisor;
}
