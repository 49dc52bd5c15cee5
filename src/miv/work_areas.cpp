// The four work areas of a making: both kinds are obtained whatever is made;
// the sums of every MIV row only for interlaced rows.
#include "miv/detail/making.h"
#include "miv/resample.h"
#include <cstddef>
#include <new>

bool obtain_work_areas()
{
    resample.work_row = new (std::nothrow) uint8_t[MAX_MIV_COLUMNS];
    resample.work_row_rgb = new (std::nothrow) uint8_t[MAX_MIV_COLUMNS * 3];
    resample.column_sums = new (std::nothrow) int32_t[MAX_MIV_COLUMNS];
    resample.column_sums_rgb = new (std::nothrow) int32_t[MAX_MIV_COLUMNS * 3];
    if (!resample.work_row || !resample.work_row_rgb || !resample.column_sums ||
        !resample.column_sums_rgb) {
        release_work_areas();
        return false;
    }
    return true;
}

bool obtain_kept_sums(bool colour)
{
    size_t n = size_t(resample.out_width) * resample.out_height * (colour ? 3 : 1);
    resample.kept_sums = new (std::nothrow) int32_t[n]();
    return resample.kept_sums != nullptr;
}

void release_work_areas()
{
    delete[] resample.kept_sums;
    resample.kept_sums = nullptr;
    delete[] resample.work_row;
    delete[] resample.work_row_rgb;
    delete[] resample.column_sums;
    delete[] resample.column_sums_rgb;
    resample.work_row = nullptr;
    resample.work_row_rgb = nullptr;
    resample.column_sums = nullptr;
    resample.column_sums_rgb = nullptr;
}
