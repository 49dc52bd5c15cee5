// A batch's turn: the workers' MIV, or one made now with its failure noted.
#include "miv/batch_turn.h"
#include "miv/detail/making.h"
#include "platform/dos.h"
#include "textui/noting_port.h"
#include <cstdio>

namespace {

// The reading's port is the noting one for the turn only, however it ends.
struct PortSwap {
    PictureReading& reading;
    UiPort* own;
    // The initializers save the old port before the body replaces it, and the destructor puts that
    // one back.
    PortSwap(PictureReading& r, UiPort& port) : reading(r), own(r.ui) { r.ui = &port; }
    ~PortSwap() { reading.ui = own; }
    PortSwap(const PortSwap&) = delete;
    PortSwap& operator=(const PortSwap&) = delete;
};

TurnResult ended(TurnEnd end, const char* reason = "")
{
    TurnResult result{};
    result.end = end;
    // A longer reason is cut to 199 characters; the copy outlives the message buffer it came from.
    snprintf(result.reason, sizeof result.reason, "%s", reason);
    return result;
}

} // namespace

TurnResult make_turn(MakingAhead& ahead, int index, PictureReading& reading, ResampleState& r,
                     const MakingRequest& request, bool goes_on)
{
    switch (take_made_ahead(ahead, index, r.target, reading.info)) {
    case AHEAD_MADE:
        return ended(TURN_MADE);
    case AHEAD_STOPPED:
        return ended(TURN_STOPPED);
    case AHEAD_REDO:
        break;
    }
    // Taken before the making, so that only a failure counted during this turn makes it
    // TURN_HARDWARE.
    uint32_t failures = dos_hardware_failures();
    NotingPort noting{};
    // Must come before the swap, while reading.ui is still the reading's own port.
    start_noting_port(noting, *reading.ui);
    int made = 0;
    if (goes_on) {
        PortSwap swap(reading, noting.port);
        made = make_requested_miv(reading, r, request);
    } else {
        made = make_requested_miv(reading, r, request);
    }
    if (made == 1) {
        return ended(TURN_MADE);
    }
    // Tested before the failure count, so a stopped reading ends as TURN_STOPPED even when a
    // hardware failure was counted too.
    if (reading.error.end == READ_STOPPED) {
        return ended(TURN_STOPPED);
    }
    // The reading's own message goes first; the noted one fills in when that is empty.
    const char* reason = reading.error.message[0] ? reading.error.message : noting.message;
    if (dos_hardware_failures() != failures) {
        return ended(TURN_HARDWARE, reason);
    }
    return ended(TURN_REFUSED, reason);
}

TurnResult make_group_turn(MakingAhead& ahead, int index, const char* name, PicKind kind,
                           bool goes_on)
{
    // main_making() clears the target, so a MIV made now lands in pixel_block and current_header.
    return make_turn(ahead, index, main_reading, main_making(), group_making_request(name, kind),
                     goes_on);
}
