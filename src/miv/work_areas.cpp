// The four work areas of a making: both kinds are obtained whatever is made;
// the sums of every MIV row only for interlaced rows.
#include "miv/detail/making.h"
#include "miv/resample.h"
#include <cstddef>
#include <new>

bool obtain_work_areas(ResampleState& r)
{
    r.work_row = new (std::nothrow) uint8_t[MAX_MIV_COLUMNS];
    r.work_row_rgb = new (std::nothrow) uint8_t[MAX_MIV_SAMPLES];
    r.column_sums = new (std::nothrow) int32_t[MAX_MIV_COLUMNS];
    r.column_sums_rgb = new (std::nothrow) int32_t[MAX_MIV_SAMPLES];
    if (!r.work_row || !r.work_row_rgb || !r.column_sums || !r.column_sums_rgb) {
        release_work_areas(r);
        return false;
    }
    return true;
}

bool obtain_kept_sums(ResampleState& r, bool colour)
{
    size_t n = size_t(r.out_width) * r.out_height * (colour ? 3 : 1);
    r.kept_sums = new (std::nothrow) int32_t[n]();
    return r.kept_sums != nullptr;
}

void release_work_areas(ResampleState& r)
{
    delete[] r.kept_sums;
    r.kept_sums = nullptr;
    delete[] r.work_row;
    delete[] r.work_row_rgb;
    delete[] r.column_sums;
    delete[] r.column_sums_rgb;
    r.work_row = nullptr;
    r.work_row_rgb = nullptr;
    r.column_sums = nullptr;
    r.column_sums_rgb = nullptr;
}
