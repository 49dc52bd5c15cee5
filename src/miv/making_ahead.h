// MIVs made ahead of their turn on worker threads, for a command that takes
// them strictly in list order ("Add to group"). Each worker makes its
// picture in a making of its own through a quiet port (textui/quiet_port.h):
// a making that would have shown or asked anything, or failed, is dropped,
// and the command makes that picture again in its turn the usual way.
// Workers never write the group file.
#pragma once
#include "miv/miv_making.h"
#include "readers/picture.h"
#include "textui/ui_port.h"
#include <cstdint>
#include <memory>
#include <string>

struct AheadPicture {
    char name[13]; // as the PIC panel lists it
    PicKind kind;
    std::string dir; // its DOS directory, "" for the current one
};

enum AheadResult {
    AHEAD_MADE,    // handed over (see take_made_ahead)
    AHEAD_REDO,    // not made ahead: make it now
    AHEAD_STOPPED, // ESC
};

// How many pictures are asked to be made at once: VIMBRAL_WORKERS (1 to
// 64) when set, else the CPUs this process may run on. 1 makes every MIV in
// its turn.
int making_workers();
// Tests: a fixed count; 0 goes back to the above.
void set_making_workers(int workers);
// The workers that run for `count` pictures when `asked` are asked for: no
// more than there are pictures, nor than the DOS handle table has room for
// beside what the main thread keeps open (a worker reads one file at a time).
int running_workers(int asked, int count);
// What one making of a kind may hold at once. The makings running ahead
// together keep within half the machine's memory: one whose share is not
// free waits for it, unless nothing else runs.
uint64_t making_memory(PicKind kind);

struct AheadBatch;

// The workers making a batch's MIVs in order, with `group`'s type, size and
// "Keep aspect ratio" (its name, kind and directory are not looked at), while the
// owner takes them through `owner_ui`. The scope that holds it owns the
// workers: they are stopped and joined when it ends, however it ends, and
// before, when the program ends first.
struct MakingAhead {
    MakingAhead(const AheadPicture* pictures, int count, const MakingRequest& group,
                UiPort& owner_ui = screen_port);
    ~MakingAhead();
    MakingAhead(const MakingAhead&) = delete;
    MakingAhead& operator=(const MakingAhead&) = delete;
    std::unique_ptr<AheadBatch> batch; // null when nothing runs ahead
};

// Picture `index` of the batch, taken in order: waits for it with its
// "Resizing" window open, looking for ESC. AHEAD_MADE: the MIV's pixels and
// sizes in `out` (a null part: the PixelBlock, current_header) and the
// picture's information in `info`, as make_miv_for_group leaves them.
// AHEAD_REDO when nothing runs ahead or the index is past the batch.
AheadResult take_made_ahead(MakingAhead& ahead, int index, MivOutput out = {},
                            PictureInfo& info = picture_info);
// Stops what is left, drops it and waits for the workers.
void stop_making_ahead(MakingAhead& ahead);
