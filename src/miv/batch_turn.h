// One picture's turn in a batch of MIVs taken in list order, made ahead by
// the workers or now: a batch that goes on past a picture it cannot make
// (too small, too big, damaged, unreadable) tells nothing for it and gives
// the reason instead, for its owner to report; ESC and a hardware error
// stop it as they stop one picture. The panels' "Add to group" and the
// command line's add both take their pictures so.
#pragma once
#include "miv/making_ahead.h"
#include "miv/miv_making.h"

enum TurnEnd : uint8_t {
    TURN_MADE,     // the MIV in the making's target, the picture's information in its reading
    TURN_REFUSED,  // the picture cannot be made: the reason below
    TURN_STOPPED,  // ESC, at a question or during the making
    TURN_HARDWARE, // a hardware error failed it; its message was told at once
};

struct TurnResult {
    TurnEnd end;
    char reason[200]; // what would have been told ("Picture too small: NAME"), or ""
};

// Picture `index` of the batch `ahead` makes: taken from the workers when
// they made it, else made now on `reading` and `r` (their target gets the
// MIV) for `request`. With goes_on false the picture is made as one picture
// alone is: its failure is told through the reading's port (and is still
// TURN_REFUSED, its reason kept).
TurnResult make_turn(MakingAhead& ahead, int index, PictureReading& reading, ResampleState& r,
                     const MakingRequest& request, bool goes_on);
// The same on the main thread's making, for the open group and the setup
// options, as make_miv_for_group makes it.
TurnResult make_group_turn(MakingAhead& ahead, int index, const char* name, PicKind kind,
                           bool goes_on);
