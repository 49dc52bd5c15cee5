// One making of a MIV as a value: a request (the picture and the MIV the
// group wants of it) and a making that owns all its state (the reading with
// its input buffer, the resampling, the pixels and header the MIV goes to)
// give the MIV, the picture's information and how it ended. The user is met
// only through the port the making is started with, so a making may run on
// any thread, or without a screen at all.
#pragma once
#include "miv/resample.h"
#include "readers/picture_reading.h"
#include "store/group_store.h"
#include "textui/ui_port.h"

// What to make: the PIC (its 8.3 name, its kind, and the DOS directory it
// is in, null or "" for the current one), and the MIV of a group: its type,
// its size and the "Keep aspect ratio" option (0 No, 1 Yes, 2 Ask).
struct MakingRequest {
    const char* name;
    PicKind kind;
    uint8_t group_type;
    uint16_t miv_width, miv_height;
    uint8_t keep_aspect;
    const char* dir;
};

// The request for a group of this header.
MakingRequest making_request(const char* name, PicKind kind, const GroupHeader& header,
                             uint8_t keep_aspect);
// The request the open group and the setup options make.
MakingRequest group_making_request(const char* name, PicKind kind);

struct MakingResult {
    // 1 when the MIV is ready in the making's pixels and header (its image
    // and picture sizes), 0 otherwise.
    int made;
    PictureInfo info; // the picture, as its reading left it
    // READ_OK; READ_FAILED with what the user was told ("Picture too small:
    // NAME", a reader's message); READ_STOPPED for ESC (at the question or
    // during the making).
    ReadError error;
};

// Everything one making owns. Large: keep it on the heap.
struct MivMaking {
    PictureReading reading;
    ResampleState resample;
    MivHeader header;                                   // the MIV's sizes
    alignas(uint16_t) uint8_t pixels[PIXEL_BLOCK_SIZE]; // as the PixelBlock
};

// Ready to make MIVs through `ui`; memory_sharing and helper_threads as for
// its reading (readers/picture_reading.h). A making may make one MIV after
// another.
void start_making(MivMaking& making, UiPort& ui, int memory_sharing = 1,
                  bool helper_threads = true);
// The size checks, then the maker of the group's type, as
// make_miv_for_group: questions, windows and messages go to the port.
MakingResult make_miv(MivMaking& making, const MakingRequest& request);

// The same on any reading and resampling (the main thread's are main_reading
// and resample): the reading's port is used, the MIV goes to the
// resampling's target. 1 when made.
int make_requested_miv(PictureReading& reading, ResampleState& r, const MakingRequest& request);
