// Placeholder until the real code of resample.h lands; delete it then.
#include "miv/resample.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Answers 0 without looking at the name or the kind; no work areas are obtained.
int make_grey_miv(const char* name, PicKind kind)
{
    return {};
}
int make_colour_miv(const char* name, PicKind kind)
{
    return {};
}
int begin_resample(bool colour)
{
    return {};
}
int grey_row_sink(uint8_t* row, uint16_t length)
{
    return {};
}
int colour_row_sink(uint8_t* row, uint16_t length)
{
    return {};
}
void resample_row_grey(uint8_t* row, uint16_t length) {}
void resample_row_colour(const uint8_t* row, uint16_t length) {}
int grey_level(int index)
{
    return {};
}
void show_progress(int row_number) {}
// The work areas start null, so release_work_areas can run on this state before any have been
// obtained.
ResampleState resample{};
