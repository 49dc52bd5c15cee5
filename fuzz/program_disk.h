// The drive the whole program runs on under the fuzzer: small pictures of
// every kind in C:\ and in a directory below it, and two groups in the
// program's own directory. Made once; laid out anew before every input, so
// whatever an input deleted, moved or wrote is gone for the next.
#pragma once
#include "support/gif_encoder.h"
#include "support/group_files.h"
#include "support/jpeg_writer.h"
#include "support/library_reference.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <spng.h>
#include <string>
#include <vector>
#include <webp/encode.h>

namespace fuzz {

struct DiskFile {
    std::string path; // under the drive's root
    std::string bytes;
};

inline std::vector<uint8_t> rgb_pattern(int width, int height)
{
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = uint8_t((x / 8 + y / 8) % 2 * 200);
        }
    }
    return rgb;
}

inline std::string png_file(int width, int height)
{
    std::vector<uint8_t> rgb = rgb_pattern(width, height);
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{uint32_t(width), uint32_t(height), 8, SPNG_COLOR_TYPE_TRUECOLOR, 0, 0, 0};
    spng_set_ihdr(ctx, &ihdr);
    std::string file;
    if (spng_encode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
        size_t length = 0;
        int error = 0;
        if (void* png = spng_get_png_buffer(ctx, &length, &error)) {
            file.assign(static_cast<const char*>(png), length);
            free(png);
        }
    }
    spng_ctx_free(ctx);
    return file;
}

inline std::string webp_file(int width, int height)
{
    std::vector<uint8_t> rgb = rgb_pattern(width, height);
    uint8_t* out = nullptr;
    size_t length = WebPEncodeRGB(rgb.data(), width, height, width * 3, 60, &out);
    std::string file(reinterpret_cast<const char*>(out), length);
    WebPFree(out);
    return file;
}

inline std::string gif_file(int width, int height, int colours)
{
    GifPicture gif;
    gif.width = uint16_t(width);
    gif.height = uint16_t(height);
    gif.pixels = test_pixels(width, height, colours, 3);
    gif.global_table = colour_table(colours, 5);
    return encode_gif(gif);
}

inline std::string jpeg_file(int width, int height, int channels, bool progressive)
{
    return encode_jpeg(width, height, channels, 75, progressive,
                       [](int x, int y, int c) { return uint8_t(x * 3 + y * 5 + c * 70); });
}

// The pictures are a little larger than the largest MIV (200 x 150), so
// every group can take them, and small enough to be decoded in a moment.
inline std::vector<DiskFile> disk_files()
{
    std::vector<DiskFile> files = {
        {"a.gif", gif_file(208, 156, 16)},
        {"b.jpg", jpeg_file(224, 160, 3, false)},
        {"grey.jpg", jpeg_file(80, 60, 1, true)},
        {"c.png", png_file(210, 152)},
        {"d.webp", webp_file(204, 150)},
        {"e.heic", quarter_turned_heic()},
        {"tiny.gif", gif_file(3, 2, 2)},
        {"broken.jpg", jpeg_file(96, 72, 3, false).substr(0, 300)},
        {"more/f.gif", gif_file(100, 80, 256)},
        {"vimbral/family.grp", group_file(group_header(0, 72, 54, 3))},
        {"vimbral/colour.grp", group_file(group_header(1, 80, 60, 2))},
    };
    return files;
}

// Empties the drive and writes the files again.
inline void lay_out_disk(const std::filesystem::path& root, const std::vector<DiskFile>& files)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(entry.path(), error);
    }
    std::filesystem::create_directories(root / "vimbral", error);
    std::filesystem::create_directories(root / "more", error);
    for (const DiskFile& f : files) {
        std::ofstream out(root / f.path, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), std::streamsize(f.bytes.size()));
    }
}

} // namespace fuzz
