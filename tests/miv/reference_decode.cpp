/*
 * Decodes a GIF or JPEG through the reference helpers into palette rows, then runs such rows
 * through the same sinks the program's readers feed. The decoders answer a picture whose ok stays
 * false on failure, and callers must check it before using the rows. The making works on the
 * global picture_info, pixel block and resampling state, so it replaces whatever an earlier making
 * left there.
 */
#include "reference_decode.h"
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "store/group_store.h"
#include "support/giflib_reference.h"
#include "support/jpeg_reference.h"
#include "textui/dialog.h"
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// 8-bit colours as 6-bit DAC levels.
void set_palette(PictureInfo* info, const std::vector<Rgb>& colours, int shift)
{
    // Colours past 256 are dropped and missing ones stay zero. A shift of 2 brings 255 down to 63;
    // a shift of 0 keeps levels as they come.
    for (size_t i = 0; i < colours.size() && i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            info->palette[i][k] = uint8_t(colours[i][size_t(k)] >> shift);
        }
    }
}

} // namespace

ReferencePicture reference_gif(const std::string& path)
{
    ReferencePicture ref;
    // A table of the image's own wins over the global one. The reference points into image, which
    // must outlive it.
    GiflibImage image = giflib_decode(path);
    const std::vector<Rgb>& map =
        image.local_table.empty() ? image.global_table : image.local_table;
    if (!image.ok || image.interlaced || map.empty()) {
        return ref;
    }
    set_palette(&ref.info, map, 2);
    ref.info.width = uint16_t(image.width);
    ref.info.height = uint16_t(image.height);
    ref.rows = image.rows;
    ref.ok = true;
    return ref;
}

ReferencePicture reference_jpeg(const std::string& path, int eighths)
{
    ReferencePicture ref;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ref;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    JpegReference jpeg = jpeg_reference(bytes.str(), eighths);
    if (!jpeg.ok) {
        return ref;
    }
    set_palette(&ref.info, jpeg.colour_map, 0);
    ref.info.width = uint16_t(jpeg.width);
    ref.info.height = uint16_t(jpeg.height);
    ref.rows = jpeg.rows;
    ref.ok = true;
    return ref;
}

std::string reference_making(const ReferencePicture& ref, bool colour)
{
    picture_info = ref.info;
    std::memset(pixel_block, 0xA5, PIXEL_BLOCK_SIZE);
    if (!begin_resample(colour)) {
        return "";
    }
    // Each row is copied, so the sinks cannot alter ref and a caller can use it for a grey and a
    // colour making in turn.
    for (std::vector<uint8_t> row : ref.rows) {
        if (colour) {
            colour_row_sink(row.data(), uint16_t(row.size()));
        } else {
            grey_row_sink(row.data(), uint16_t(row.size()));
        }
    }
    // The flush works on resample, so it has to come before the work areas are released.
    flush_last_row(resample, colour);
    close_dialog();
    release_work_areas(resample);
    return std::string(reinterpret_cast<char*>(pixel_block), PIXEL_BLOCK_SIZE);
}
