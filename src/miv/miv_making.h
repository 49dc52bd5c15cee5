// One whole making that a thread can own: the reader's state with its
// input buffer, the resampling, and the pixel area and header the MIV goes
// to in place of the PixelBlock and current_header. What stays shared is
// read only during a making (the open group's size and type, the setup
// options) or belongs to the screen and keyboard (the progress window,
// message boxes and questions, the key poll, the critical-error flag).
#pragma once
#include "miv/resample.h"
#include "readers/reader_state.h"
#include "store/group_store.h"
#include <atomic>

struct MivMaking {
    ReaderState reader;
    ResampleState resample;
    MivHeader header;                                   // image and picture sizes
    alignas(uint16_t) uint8_t pixels[PIXEL_BLOCK_SIZE]; // as the PixelBlock
    std::atomic<int> percent_done;                      // of the making under way
};

// Points this thread's readers, its resampling and dither_miv at the
// making's own state: make_grey_miv, make_colour_miv and dither_miv then
// work on it alone.
void use_making(MivMaking& making);
// Back to the main thread's (the PixelBlock and current_header).
void use_main_making();
