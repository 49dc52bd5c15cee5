// Photo-like pictures of every kind the program reads, made here for the
// benchmarks: JPEGs by libjpeg-turbo, PNGs by libspng, a WebP by libwebp, a
// HEIC as phones write it (a grid of 512 x 512 HEVC tiles, each encoded by
// libheif) and an AVIF by avifenc. Each is made once into a folder and kept
// there, so later runs find it.
#pragma once
#include "support/jpeg_writer.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <libheif/heif.h>
#include <random>
#include <spng.h>
#include <string>
#include <vector>
#include <webp/encode.h>

// Gradients with noise, as hard to compress as a photo; `noise` is how
// strong the noise is (0..255).
struct PhotoSamples {
    uint32_t state = 7;
    int noise = 0;
    int strength = 32;
    void rgb(int x, int y, uint8_t* out)
    {
        state = state * 1103515245u + 12345u;
        noise = int(state >> 24) * strength / 256;
        out[0] = uint8_t(x / 16 + noise);
        out[1] = uint8_t(y / 12 + (x * y >> 15));
        out[2] = uint8_t((x + y) / 30 - noise);
    }
};

inline std::vector<uint8_t> photo_rgb(int width, int height, int strength)
{
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    PhotoSamples s;
    s.strength = strength;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            s.rgb(x, y, &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]);
        }
    }
    return rgb;
}

inline bool write_picture_bytes(const std::filesystem::path& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    return bool(out.flush());
}

// A picture kept between runs at `file`, made by `make` (a function of the
// path) where it is not there yet; false when it could not be made.
template <typename Make>
bool keep_picture(const std::filesystem::path& file, const char* label, Make make)
{
    if (std::filesystem::exists(file)) {
        return true;
    }
    std::fprintf(stderr, "making %s\n", label);
    if (make(file)) {
        return true;
    }
    std::fprintf(stderr, "could not make %s\n", label);
    std::error_code error;
    std::filesystem::remove(file, error);
    return false;
}

// Another name for a picture (on the benchmark's drive): a hard link, else
// a copy.
inline bool link_picture(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (error) {
        std::filesystem::copy_file(from, to, error);
    }
    return !error;
}

inline bool write_photo_jpeg(const std::filesystem::path& path, int width, int height,
                             bool progressive, JpegSampling sampling)
{
    PhotoSamples s;
    uint8_t pixel[3] = {};
    std::string bytes = encode_jpeg(
        width, height, 3, 85, progressive,
        [&](int x, int y, int c) {
            if (c == 0) {
                s.rgb(x, y, pixel);
            }
            return pixel[c];
        },
        sampling);
    return write_picture_bytes(path, bytes.data(), bytes.size());
}

// RGB, or 256 colours of a fixed palette with the indexes of a GIF-like
// pattern.
inline bool write_photo_png(const std::filesystem::path& path, int width, int height, bool palette)
{
    spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!png) {
        return false;
    }
    spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = palette ? SPNG_COLOR_TYPE_INDEXED : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(png, &ihdr);
    std::vector<uint8_t> pixels;
    if (palette) {
        spng_plte plte{};
        plte.n_entries = 256;
        for (uint32_t i = 0; i < 256; ++i) {
            plte.entries[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13 + 40), 0};
        }
        spng_set_plte(png, &plte);
        pixels.resize(size_t(width) * size_t(height));
        std::minstd_rand noise{uint32_t(width)};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[size_t(y) * size_t(width) + size_t(x)] =
                    uint8_t((x / 16 + y / 24 + int(noise() % 24)) & 255);
            }
        }
    } else {
        pixels = photo_rgb(width, height, 12);
    }
    int error =
        spng_encode_image(png, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    void* bytes = error ? nullptr : spng_get_png_buffer(png, &size, &error);
    spng_ctx_free(png);
    bool written = bytes && write_picture_bytes(path, bytes, size);
    std::free(bytes);
    return written;
}

inline bool write_photo_webp(const std::filesystem::path& path, int width, int height)
{
    std::vector<uint8_t> rgb = photo_rgb(width, height, 32);
    uint8_t* bytes = nullptr;
    size_t size = WebPEncodeRGB(rgb.data(), width, height, width * 3, 80, &bytes);
    bool written = size > 0 && write_picture_bytes(path, bytes, size);
    WebPFree(bytes);
    return written;
}

// --- A HEIC grid --------------------------------------------------------------

namespace heic_grid {

constexpr int TILE = 512;

inline void put16(std::string& out, uint32_t v)
{
    out += char(v >> 8);
    out += char(v);
}

inline void put32(std::string& out, uint32_t v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

inline std::string box(const char* type, const std::string& body)
{
    std::string out;
    put32(out, uint32_t(body.size() + 8));
    out.append(type, 4);
    return out + body;
}

inline std::string full_box(const char* type, uint8_t version, uint32_t flags,
                            const std::string& body)
{
    std::string head;
    put32(head, uint32_t(version) << 24 | flags);
    return box(type, head + body);
}

// A box's whole bytes (header too) found by its type in one of libheif's
// own files, searched as bytes: its files hold each box once.
inline std::string find_box(const std::string& file, const char* type, bool body_only)
{
    size_t at = file.find(type);
    if (at == std::string::npos || at < 4) {
        return "";
    }
    auto b = [&](size_t i) { return uint32_t(uint8_t(file[at - 4 + i])); };
    uint32_t size = b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    if (size < 8 || at - 4 + size > file.size()) {
        return "";
    }
    return body_only ? file.substr(at + 4, size - 8) : file.substr(at - 4, size);
}

inline heif_error append_bytes(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

struct Tile {
    std::string hvcc; // the whole hvcC box
    std::string data; // the coded picture, as libheif stores it in mdat
};

// One tile of the picture encoded on its own, as a HEIC of one image.
inline bool encode_tile(const std::vector<uint8_t>& rgb, int width, int height, int tx, int ty,
                        Tile& tile)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    bool done = false;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
            heif_error_Ok &&
        heif_image_create(TILE, TILE, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
                .code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, TILE, TILE, 8).code ==
            heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 80);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < TILE; ++y) {
            for (int x = 0; x < TILE; ++x) {
                // The grid's edge tiles reach past the picture: its last
                // pixels again.
                int sx = std::min(tx * TILE + x, width - 1);
                int sy = std::min(ty * TILE + y, height - 1);
                std::memcpy(plane + ptrdiff_t(y) * stride + ptrdiff_t(x) * 3,
                            &rgb[(size_t(sy) * size_t(width) + size_t(sx)) * 3], 3);
            }
        }
        heif_image_handle* handle = nullptr;
        std::string file;
        heif_writer writer{1, append_bytes};
        if (heif_context_encode_image(context, image, encoder, nullptr, &handle).code ==
                heif_error_Ok &&
            heif_context_write(context, &writer, &file).code == heif_error_Ok) {
            tile.hvcc = find_box(file, "hvcC", false);
            tile.data = find_box(file, "mdat", true);
            done = !tile.hvcc.empty() && !tile.data.empty();
        }
        heif_image_handle_release(handle);
    }
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return done;
}

// The file: ftyp, meta (the grid item first and primary, then the tiles,
// each with its hvcC and the tile size, the grid with the picture's size),
// mdat (the grid's description, then the tiles' data).
inline std::string grid_file(const std::vector<Tile>& tiles, int columns, int rows, int width,
                             int height)
{
    std::string grid;
    grid += char(0); // version
    grid += char(0); // flags: 16-bit sizes
    grid += char(rows - 1);
    grid += char(columns - 1);
    put16(grid, uint32_t(width));
    put16(grid, uint32_t(height));
    const uint32_t count = uint32_t(tiles.size()) + 1; // items, the grid's id is 1
    auto meta_with = [&](uint32_t data_start) {
        std::string hdlr(4, '\0');
        hdlr += "pict";
        hdlr += std::string(13, '\0');
        std::string pitm;
        put16(pitm, 1);
        std::string iloc;
        iloc += char(0x44); // offsets and lengths of 4 bytes
        iloc += char(0);
        put16(iloc, count);
        uint32_t at = data_start;
        for (uint32_t id = 1; id <= count; ++id) {
            uint32_t length = uint32_t(id == 1 ? grid.size() : tiles[id - 2].data.size());
            put16(iloc, id);
            put16(iloc, 0);
            put16(iloc, 1);
            put32(iloc, at);
            put32(iloc, length);
            at += length;
        }
        std::string infos;
        put16(infos, count);
        for (uint32_t id = 1; id <= count; ++id) {
            std::string infe;
            put16(infe, id);
            put16(infe, 0);
            infe += id == 1 ? "grid" : "hvc1";
            infe += '\0';
            infos += full_box("infe", 2, id == 1 ? 0 : 1, infe);
        }
        std::string dimg;
        put16(dimg, 1);
        put16(dimg, count - 1);
        for (uint32_t id = 2; id <= count; ++id) {
            put16(dimg, id);
        }
        std::string ispe_tile, ispe_grid;
        put32(ispe_tile, TILE);
        put32(ispe_tile, TILE);
        put32(ispe_grid, uint32_t(width));
        put32(ispe_grid, uint32_t(height));
        // Properties 1..n: each tile's hvcC; then the two sizes.
        std::string ipco;
        for (const Tile& t : tiles) {
            ipco += t.hvcc;
        }
        const uint32_t tile_size = uint32_t(tiles.size()) + 1, grid_size = tile_size + 1;
        ipco += full_box("ispe", 0, 0, ispe_tile) + full_box("ispe", 0, 0, ispe_grid);
        std::string ipma;
        put32(ipma, count);
        for (uint32_t id = 1; id <= count; ++id) {
            put16(ipma, id);
            if (id == 1) {
                ipma += char(1);
                put16(ipma, grid_size);
            } else {
                ipma += char(2);
                put16(ipma, 0x8000 | (id - 1));
                put16(ipma, tile_size);
            }
        }
        std::string iprp = box("ipco", ipco) + full_box("ipma", 0, 1, ipma);
        return full_box("meta", 0, 0,
                        full_box("hdlr", 0, 0, hdlr) + full_box("pitm", 0, 0, pitm) +
                            full_box("iloc", 0, 0, iloc) + full_box("iinf", 0, 0, infos) +
                            full_box("iref", 0, 0, box("dimg", dimg)) + box("iprp", iprp));
    };
    std::string ftyp = box("ftyp", std::string("heic") + std::string(4, '\0') + "mif1heicmiaf");
    size_t meta_size = meta_with(0).size();
    std::string mdat = grid;
    for (const Tile& t : tiles) {
        mdat += t.data;
    }
    return ftyp + meta_with(uint32_t(ftyp.size() + meta_size + 8)) + box("mdat", mdat);
}

} // namespace heic_grid

inline bool write_photo_heic_grid(const std::filesystem::path& path, int width, int height)
{
    using namespace heic_grid;
    std::vector<uint8_t> rgb = photo_rgb(width, height, 32);
    int columns = (width + TILE - 1) / TILE, rows = (height + TILE - 1) / TILE;
    std::vector<Tile> tiles(size_t(columns) * size_t(rows));
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            if (!encode_tile(rgb, width, height, tx, ty,
                             tiles[size_t(ty) * size_t(columns) + size_t(tx)])) {
                return false;
            }
        }
    }
    std::string file = grid_file(tiles, columns, rows, width, height);
    return write_picture_bytes(path, file.data(), file.size());
}

// avifenc (libavif-bin) from a PNG of the same photo; false without it.
inline bool write_photo_avif(const std::filesystem::path& path, int width, int height)
{
    std::filesystem::path png = path;
    png += ".png";
    if (!write_photo_png(png, width, height, false)) {
        return false;
    }
    std::string command =
        "avifenc -s 8 -j 8 '" + png.string() + "' '" + path.string() + "' > /dev/null 2>&1";
    bool made = std::system(command.c_str()) == 0;
    std::filesystem::remove(png);
    return made;
}
