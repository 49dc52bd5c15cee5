// AV1 pictures for libheif through dav1d, as a decoder of our own that
// gives back every reference dav1d holds on each way out (libheif's own
// dav1d plugin keeps the data of a picture dav1d refuses, for good). It
// hands libheif the planes and colour description its own plugin does, so
// the pictures come out the same.
#pragma once

// The decoder's name for heif_decoding_options' decoder_id, for a reading
// that may use `cpus` (one thread for 1, else dav1d's threads on all the
// process may use); it is registered with libheif the first time this is
// asked for.
const char* av1_decoder_id(int cpus);
