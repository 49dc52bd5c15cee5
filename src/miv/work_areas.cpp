// The four work areas of a making: both kinds are obtained whatever is made.
#include "miv/detail/making.h"
#include "miv/resample.h"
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

void release_work_areas()
{
    delete[] resample.work_row;
    delete[] resample.work_row_rgb;
    delete[] resample.column_sums;
    delete[] resample.column_sums_rgb;
    resample.work_row = nullptr;
    resample.work_row_rgb = nullptr;
    resample.column_sums = nullptr;
    resample.column_sums_rgb = nullptr;
}
