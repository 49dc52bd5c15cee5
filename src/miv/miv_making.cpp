/*
 * Packs group settings into a request, ties a making's reading and resampling to its own buffers,
 * then runs the request and copies out the outcome.
 */
#include "miv/miv_making.h"
#include "setup/setup_options.h"

MakingRequest making_request(const char* name, PicKind kind, const GroupHeader& header,
                             uint8_t keep_aspect)
{
    return MakingRequest{
        name, kind, header.group_type, header.miv_width, header.miv_height, keep_aspect, nullptr};
}

MakingRequest group_making_request(const char* name, PicKind kind)
{
    return MakingRequest{
        name,   kind, group.header.group_type, group.miv_width, group.miv_height, setup.keep_aspect,
        nullptr};
}

void start_making(MivMaking& making, UiPort& ui, int memory_sharing, bool helper_threads)
{
    start_reading(making.reading, ui, memory_sharing, helper_threads);
    making.resample = ResampleState{};
    // Set after the reset above, which would null it. It points into this same making, so a
    // started making must stay at its address.
    making.resample.target = MivOutput{making.pixels, &making.header};
    making.header = MivHeader{};
}

MakingResult make_miv(MivMaking& making, const MakingRequest& request)
{
    MakingResult result{};
    result.made = make_requested_miv(making.reading, making.resample, request);
    // Copied even when nothing was made, so the result outlives the making's next run.
    result.info = making.reading.info;
    result.error = making.reading.error;
    return result;
}
