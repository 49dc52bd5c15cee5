// MIVs made ahead of their turn on worker threads, for a command that takes
// them strictly in list order ("Add to group"). A worker makes its picture
// quietly (platform/quiet_thread.h): a making that would show or ask
// anything, or fails, is dropped, and the command makes that picture again
// in its turn the usual way. Workers never write the group file.
#pragma once
#include "readers/picture.h"

struct AheadPicture {
    char name[13]; // as the PIC panel lists it
    PicKind kind;
};

enum AheadResult {
    AHEAD_MADE,    // in the PixelBlock and current_header, as make_miv_for_group leaves them
    AHEAD_REDO,    // not made ahead: make it now
    AHEAD_STOPPED, // ESC
};

// How many pictures are made at once: VIMBRAL_WORKERS (1 to 64) when set,
// else the machine's cores. 1 makes every MIV in its turn.
int making_workers();
// Tests: a fixed count; 0 goes back to the above.
void set_making_workers(int workers);

// Starts making the MIVs of `pictures` for the open group, in order. The
// group and the set-up must stay as they are until stop_making_ahead.
void start_making_ahead(const AheadPicture* pictures, int count);
// Picture `index` of the started ones, taken in order: waits for it with
// its "Resizing" window open, looking for ESC. AHEAD_REDO when nothing was
// started or the index is past the started ones.
AheadResult take_made_ahead(int index);
// Stops what is left, drops it and waits for the workers.
void stop_making_ahead();
