/*
 * Switches the calling thread's reading and resampling between a making of its own and the main
 * state.
 */
#include "miv/miv_making.h"

void use_making(MivMaking& making)
{
    use_reader(making.reader);
    making.resample.target = MivOutput{making.pixels, &making.header};
    making.resample.percent_done = &making.percent_done;
    current_resample = &making.resample;
}

void use_main_making()
{
    use_main_reader();
    current_resample = &resample;
}
