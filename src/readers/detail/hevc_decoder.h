// HEVC pictures for libheif through libavcodec, as a decoder of our own
// that libheif prefers to libde265 for every HEVC image, the tiles of a
// grid too (libheif picks their decoder by priority alone). Decoding is
// exact for HEVC, so the planes are the ones libde265 gives, in about
// two thirds of its time; it hands libheif the same planes and no colour
// description of its own, as libde265's plugin does.
#pragma once

// Registers the decoder with libheif the first time it is called.
void use_hevc_decoder();
