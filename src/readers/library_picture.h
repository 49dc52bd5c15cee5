// The PNG, WebP and HEIF pictures by kind, each read with the reading's own
// state of that kind.
#pragma once
#include "readers/picture.h"

bool is_library_kind(PicKind kind);
// Header into PictureInfo as the kind's reader gives it; 1, or 0 after a
// message (or for another kind, without one).
int library_read_info(const char* name, PicKind kind);
int library_read_info(PictureReading& reading, const char* name, PicKind kind);
// Every row in `form`, at the size of the header read's layout or, where
// the library scales (a still WebP), at scale_width x scale_height when
// they are not 0; the layout says which before the first row.
int library_decode(const char* name, PicKind kind, RowForm form, RowSink sink,
                   uint16_t scale_width = 0, uint16_t scale_height = 0);
int library_decode(PictureReading& reading, const char* name, PicKind kind, RowForm form,
                   RowSink sink, uint16_t scale_width = 0, uint16_t scale_height = 0);
