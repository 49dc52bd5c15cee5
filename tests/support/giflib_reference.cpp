/*
 * Decodes the first image of a GIF with giflib and copies the result into plain vectors, so
 * nothing in it depends on the giflib handle after closing. find_image steps over extensions to
 * the image descriptor, then the rows are read one by one until the first error. Without giflib,
 * stubs with the same signatures let callers link and ask giflib_available first.
 */
#include "support/giflib_reference.h"
#include <algorithm>
#ifdef HAVE_GIFLIB
#include <gif_lib.h>
#endif

#ifdef HAVE_GIFLIB

bool giflib_available()
{
    return true;
}

static std::vector<Rgb> table_of(const ColorMapObject* map)
{
    std::vector<Rgb> t;
    // A picture may lack either colour map; a null one becomes an empty table.
    if (map) {
        for (int i = 0; i < map->ColorCount; i++) {
            t.push_back(Rgb{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
        }
    }
    return t;
}

static bool find_image(GifFileType* gif)
{
    GifRecordType type;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            return false;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* block;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                return false;
            }
            // An extension's sub-blocks have to be read up to the null block before the next
            // record type can be asked for.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    return false;
                }
            }
        }
    } while (type != IMAGE_DESC_RECORD_TYPE && type != TERMINATE_RECORD_TYPE);
    // Reaching the trailer first means that the file holds no image.
    return type == IMAGE_DESC_RECORD_TYPE;
}

GiflibImage giflib_decode(const std::string& host_path)
{
    GiflibImage image;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(host_path.c_str(), &error);
    if (!gif) {
        return image;
    }
    image.global_table = table_of(gif->SColorMap);
    if (find_image(gif)) {
        // The descriptor is in the record even when the decoder set-up fails.
        bool set_up = DGifGetImageDesc(gif) != GIF_ERROR;
        image.opened = true;
        image.width = gif->Image.Width;
        image.height = gif->Image.Height;
        image.interlaced = gif->Image.Interlace;
        image.local_table = table_of(gif->Image.ColorMap);
        // A failed set-up skips the row loop but still reports the size, flags and tables.
        image.ok = set_up;
        // The extra element keeps the buffer non-empty even for a width of zero; it is left out of
        // the stored rows.
        std::vector<uint8_t> line(size_t(image.width) + 1);
        for (int y = 0; image.ok && y < image.height; y++) {
            // Clearing first makes pixels that giflib did not reach read as 0 in failed_row,
            // instead of showing the previous row.
            std::fill(line.begin(), line.end(), 0);
            if (DGifGetLine(gif, line.data(), image.width) == GIF_ERROR) {
                image.ok = false;
                image.failed_row.assign(line.begin(), line.begin() + image.width);
            } else {
                image.rows.emplace_back(line.begin(), line.begin() + image.width);
            }
        }
    }
    DGifCloseFile(gif, &error);
    return image;
}

#else

bool giflib_available()
{
    return false;
}

GiflibImage giflib_decode(const std::string&)
{
    return {};
}

#endif
