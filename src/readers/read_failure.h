// The messages of the PNG, WebP and HEIF readers, each naming the file.
#pragma once
#include "readers/picture_file.h"

// Why open_picture_file answered `opened`: "Cannot open PNG NAME" (kind is
// "PNG", "WebP" or "HEIF") or "Out of memory".
void show_open_failure(int opened, const char* kind, const char* name);
// "Can't read PNG file NAME: detail", without the detail when there is none
// or when the file itself failed. An exception the file kept is thrown
// instead.
void show_read_failure(PictureFile& f, const char* kind, const char* name, const char* detail);
// 1 when a sink's answer goes on; 0 when it stops the decoding, after
// "Can't read PNG file NAME" for any stop but STOPPED_BY_USER.
int sink_goes_on(int answer, PictureFile& f, const char* kind, const char* name);
// "Picture too big: NAME": more pixels than a decoding may hold.
void show_too_big(const char* name);
void show_no_memory();
