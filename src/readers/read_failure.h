// How a reading's calls end, the same for every kind of picture: the user is
// told through the reading's port, and the end is kept in the reading
// (picture_reading.h), with what the user was told. The messages of the PNG,
// WebP and HEIF readers name the file.
#pragma once
#include "readers/picture_file.h"

struct PictureReading;

// A call starts: nothing failed yet, no exception held.
void begin_read(PictureReading& reading);
// The call fails: the message is told (an exception held across a library
// call is thrown instead) and kept.
void read_failed(PictureReading& reading, const char* message);
// The sink stopped the call (STOPPED_BY_USER): nothing is told.
void read_stopped(PictureReading& reading);
// Keeps the exception being handled: it must not pass through a library's
// frames, so it waits in the reading until the library has returned.
void hold_exception(PictureReading& reading);
// Throws the exception held, if there is one.
void rethrow_held(PictureReading& reading);

// Why open_picture_file answered `opened`: "Cannot open PNG NAME" (kind is
// "PNG", "WebP" or "HEIF") or "Out of memory".
void show_open_failure(PictureReading& reading, int opened, const char* kind, const char* name);
// "Can't read PNG file NAME: detail", without the detail when there is none
// or when the file itself failed.
void show_read_failure(PictureReading& reading, const PictureFile& f, const char* kind,
                       const char* name, const char* detail);
// 1 when a sink's answer goes on; 0 when it stops the decoding, after
// "Can't read PNG file NAME" for any stop but STOPPED_BY_USER.
int sink_goes_on(PictureReading& reading, int answer, const PictureFile& f, const char* kind,
                 const char* name);
// "Picture too big: NAME": more pixels than a decoding may hold.
void show_too_big(PictureReading& reading, const char* name);
void show_no_memory(PictureReading& reading);
