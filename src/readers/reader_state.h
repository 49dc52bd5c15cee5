// Everything the GIF and JPEG readers keep, for an owner that reads
// pictures apart from the main thread's reading: the input with a buffer
// of its own, the GIF reading with its LZW decoder, and the JPEG decoding.
// PictureInfo is each thread's own already (picture.h).
#pragma once
#include "readers/gif.h"
#include "readers/input_buffer.h"
#include "readers/jpeg.h"

struct ReaderState {
    InputState input;
    GifReading gif;
    JpegDecoding jpeg;
    uint8_t buffer[INPUT_BUFFER_SIZE]; // the input's, in host memory
};

// Points this thread's current input, GIF reading and JPEG decoding at the
// owner's, the input at the state's own buffer.
void use_reader(ReaderState& reader);
// Back to the main thread's (main_input with its far block, main_gif,
// main_jpeg).
void use_main_reader();
