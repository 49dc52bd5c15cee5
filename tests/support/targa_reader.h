// Targa files read back by an independent reader (ImageMagick) and compared
// with the page on the headless screen.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ReadImage {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // 8 bits a component, rows from the top
};

// Pages saved as Targa files go to C:\OUT, made under the drive's host
// directory `root`, as vl00.tga, vl01.tga, ...
void targa_output_to_out(const std::filesystem::path& root);
// No group open but the label and box colours a page is saved with.
void set_group_colours(const uint8_t (&text)[3], const uint8_t (&box)[3]);

// Whether ImageMagick (magick or convert) is on the path.
bool image_reader_present();
ReadImage read_image(const std::string& host_path);

enum class PageKind { GREY, RGB332, HICOLOR };
// "" when every pixel of the image shows the colour of the same pixel on the
// screen now set; else where and how the first one differs.
std::string page_mismatch(const ReadImage& image, PageKind kind);

#define REQUIRE_IMAGE_READER()                                                                     \
    do {                                                                                           \
        if (!image_reader_present())                                                               \
            GTEST_SKIP() << "ImageMagick is not installed (scripts/deps test)";                    \
    } while (0)
