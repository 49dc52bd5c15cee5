/*
 * Writes a picture through giflib row by row, asking the callback for each pixel and stopping at
 * the first failed call.
 */
#include "support/giflib_writer.h"
#ifdef HAVE_GIFLIB
#include <vector>

GifColorType giflib_palette_entry(int i)
{
    // The third level wraps at 8 bits: entry 40 gives 40, 215 and 280 - 256 = 24.
    return GifColorType{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
}

bool write_giflib_gif(const std::string& path, int width, int height, const GifPixelFn& pixel)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) {
        return false;
    }
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = giflib_palette_entry(i);
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // The image passes no map of its own, so it uses the screen's palette.
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[size_t(x)] = pixel(x, y);
        }
        ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The close stands before ok in the condition so that it also runs, and releases the handle,
    // after an earlier failure.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}
#endif
