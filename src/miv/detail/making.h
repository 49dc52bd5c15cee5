// What the makers, the set-up and the sinks share besides ResampleState.
// Each works on the making it is given.
#pragma once
#include "miv/resample.h"
#include "textui/ui_port.h"
#include <cstddef>
#include <cstdint>

// Positions count in 1/10000 of a source pixel; weights are whole percent.
constexpr uint32_t STEP_UNIT = 10000;
constexpr uint32_t WEIGHT_UNIT = 100;
// The widest MIV a group can have; the work areas hold this many columns.
constexpr int MAX_MIV_COLUMNS = 200;
// Red, green and blue of every column.
constexpr size_t MAX_MIV_SAMPLES = size_t(MAX_MIV_COLUMNS) * 3;
constexpr int MAX_MIV_ROWS = 150;

bool obtain_work_areas(ResampleState& r);
// The sums of every MIV row, zero, for rows that come interlaced.
bool obtain_kept_sums(ResampleState& r, bool colour);
void release_work_areas(ResampleState& r);

// The horizontal passes of resample_row_grey and resample_row_colour.
void grey_pass(ResampleState& r, uint8_t* row, uint16_t length);
void colour_pass(ResampleState& r, const uint8_t* row, uint16_t length);
void progress(const ResampleState& r, int row_number);
// The making's window ("Resizing %s"), through a port.
void open_resizing_window(UiPort& ui, const char* name);
// The port of a making: its reading's.
UiPort& making_port(const ResampleState& r);
// The main thread's making set for the open group and the setup options,
// its reading main_reading, its target the PixelBlock and current_header.
ResampleState& main_making();

// Writes one finished MIV row into the pixels from the column sums and the
// current work row's share y_weight (nothing once out_height rows are in).
void finish_grey_row(ResampleState& r);
void finish_colour_row(ResampleState& r);
// After the decoding, whatever its result: the last MIV row when the picture
// ended (or stopped) before the sink finished it. Rows that never arrived
// stay zero. Interlaced rows: every MIV row from its kept sums.
void flush_last_row(ResampleState& r, bool colour);

// A row that came interlaced: its share goes to the kept sums of the one or
// two MIV rows it covers, in whatever order the rows come. The sink's result.
int add_interlaced_row(ResampleState& r, uint8_t* row, uint16_t length, bool colour);
// Every MIV row into the pixels from its kept sums.
void write_kept_rows(ResampleState& r, bool colour);
// Shared by the sinks: the next MIV row's end, and a key poll now and then
// (1 to go on, STOPPED_BY_USER on ESC).
void next_row_end(ResampleState& r);
int poll_keyboard(const ResampleState& r);
// Turns the MIV made in the rows' frame upright in the pixels.
void turn_miv_upright(const ResampleState& r, bool colour);
// make_grey_miv (colour false) or make_colour_miv on a reading and a
// resampling of their owner's.
int make_miv_of(PictureReading& reading, ResampleState& r, const char* name, PicKind kind,
                bool colour);

// The pixels as 16-bit words, for a colour MIV.
inline uint16_t* out_words(const ResampleState& r)
{
    return reinterpret_cast<uint16_t*>(r.out.pixels);
}

// An average of a sum over a step whose divisor is step / 1000.
inline int32_t step_average(int32_t sum, uint16_t divisor)
{
    return sum == 0 ? 0 : sum * 10 / divisor;
}
