#include "reference_decode.h"
#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>

ReferencePicture reference_gif(const std::string& path)
{
    ReferencePicture ref;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        return ref;
    }
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 &&
        !gif->SavedImages[0].ImageDesc.Interlace) {
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int i = 0; map && i < map->ColorCount; ++i) {
            ref.info.palette[i][0] = uint8_t(map->Colors[i].Red >> 2);
            ref.info.palette[i][1] = uint8_t(map->Colors[i].Green >> 2);
            ref.info.palette[i][2] = uint8_t(map->Colors[i].Blue >> 2);
        }
        int width = image.ImageDesc.Width;
        int height = image.ImageDesc.Height;
        ref.info.width = uint16_t(width);
        ref.info.height = uint16_t(height);
        for (int y = 0; y < height; ++y) {
            const GifByteType* row = image.RasterBits + size_t(y) * size_t(width);
            ref.rows.emplace_back(row, row + width);
        }
        ref.ok = map != nullptr;
    }
    DGifCloseFile(gif, &error);
    return ref;
}

ReferencePicture reference_jpeg(const std::string& path)
{
    ReferencePicture ref;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        return ref;
    }
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_GRAYSCALE;
    }
    cinfo.quantize_colors = TRUE;
    cinfo.two_pass_quantize = FALSE;
    cinfo.dither_mode = JDITHER_FS;
    cinfo.desired_number_of_colors = 256;
    jpeg_start_decompress(&cinfo);
    bool grey = cinfo.out_color_components == 1;
    for (int i = 0; i < cinfo.actual_number_of_colors; ++i) {
        for (int k = 0; k < 3; ++k) {
            ref.info.palette[i][k] = uint8_t(cinfo.colormap[grey ? 0 : k][i] >> 2);
        }
    }
    ref.info.width = uint16_t(cinfo.output_width);
    ref.info.height = uint16_t(cinfo.output_height);
    std::vector<uint8_t> line(cinfo.output_width);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        ref.rows.push_back(line);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    ref.ok = true;
    return ref;
}
