// GIFs written by giflib, so the program's reader meets files it did not
// make itself: one image, not interlaced, 256 colours of one fixed palette.
#pragma once
#ifdef HAVE_GIFLIB
#include <cstdint>
#include <functional>
#include <gif_lib.h>
#include <string>

using GifPixelFn = std::function<uint8_t(int x, int y)>;

// Entry i of the palette: three different 8-bit levels.
GifColorType giflib_palette_entry(int i);
// pixel(x, y) is asked row by row, left to right, so it may keep state.
bool write_giflib_gif(const std::string& path, int width, int height, const GifPixelFn& pixel);
#endif
