// One reading of pictures: everything the readers keep while they read a
// PIC (the input with its buffer, the GIF reading with its LZW decoder, the
// JPEG decoding, the PNG, WebP and HEIF readings, the picture's
// information) and the port through which the reading tells the user of a
// failure and sees ESC. Whoever reads owns it; two readings share nothing,
// so each may run on a thread of its own. The functions the description
// names without a reading work on the main thread's, main_reading.
#pragma once
#include "readers/gif.h"
#include "readers/heif_reader.h"
#include "readers/input_buffer.h"
#include "readers/jpeg.h"
#include "readers/png_reader.h"
#include "readers/webp_reader.h"
#include "textui/ui_port.h"
#include <cstdint>
#include <exception>

// How the last call of a reading ended, alike for every kind of picture.
enum ReadEnd : uint8_t {
    READ_OK,
    READ_FAILED,  // the user was told why (the message below)
    READ_STOPPED, // the sink stopped it (ESC during a making): nothing told
};
struct ReadError {
    ReadEnd end;
    char message[200]; // what the user was told, "" for nothing
};

struct PictureReading {
    InputState input;
    GifReading gif;
    JpegDecoding jpeg;
    PngReading png;
    WebpReading webp;
    HeifReading heif;
    PictureInfo info; // the PIC opened last by this reading
    ReadError error;
    UiPort* ui = &screen_port;
    // How many readings at once share what one may take of the machine's
    // memory (the JPEG library's limit is divided among them).
    int memory_sharing = 1;
    // Whether the reading may start threads of its own (the rows'
    // quantizing, a HEIF grid's tiles); a reading among many on every core
    // does not.
    bool helper_threads = true;
    // An exception thrown inside a library's call, thrown again once the
    // library has returned (read_failure.h).
    std::exception_ptr held;
    // The input's buffer, for a reading that has no far block.
    alignas(16) uint8_t buffer[INPUT_BUFFER_SIZE];
};

// The main thread's: the screen port, the far block start-up gives its input.
extern PictureReading main_reading;

// The CPUs a reading may use: all the process may use where it may start
// threads of its own, else 1 (the others have the rest).
int reading_cpus(const PictureReading& reading);

// A reading of its own, its input on its own buffer, ready to read through
// `ui`. A port whose hardware errors do not ask opens files so that such an
// error fails the reading at once.
void start_reading(PictureReading& reading, UiPort& ui, int memory_sharing = 1,
                   bool helper_threads = true);
