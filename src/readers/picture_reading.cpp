/*
 * Defines the main thread's reading and prepares separate ones, which must go through
 * start_reading before use because that gives their input its buffer and open mode.
 */
#include "readers/picture_reading.h"
#include "platform/cpus.h"
#include "platform/dos.h"

PictureReading main_reading;
PictureInfo& picture_info = main_reading.info;

int reading_cpus(const PictureReading& reading)
{
    return reading.helper_threads ? usable_cpus() : 1;
}

void start_reading(PictureReading& reading, UiPort& ui, int memory_sharing, bool helper_threads)
{
    reading.input = InputState{};
    // Points into the reading itself, so a started reading must stay where it is.
    reading.input.buffer = reading.buffer;
    reading.input.open_mode = ui.critical_errors_ask ? 0 : DOS_OPEN_NO_INT24;
    reading.info = PictureInfo{};
    reading.error = ReadError{};
    reading.ui = &ui;
    // Kept at 1 or more, since the memory limit is divided by it.
    reading.memory_sharing = memory_sharing > 1 ? memory_sharing : 1;
    reading.helper_threads = helper_threads;
    reading.held = nullptr;
}
