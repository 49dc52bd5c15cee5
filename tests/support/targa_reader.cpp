/*
 * Runs ImageMagick as a separate process to decode a saved page, then compares the result with the
 * pixels on the headless screen. read_image gathers the size and raw bytes, and page_mismatch
 * brings file and screen to one scale before comparing them. The group colours set here are shared
 * state: the expected grey page is worked out from them, so they must stay unchanged between
 * saving and comparing.
 */
#include "support/targa_reader.h"
#include "host/headless.h"
#include "platform/video.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

bool on_path(const char* tool)
{
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

const char* reader_tool()
{
    // The static makes the search run once per process; an empty name means neither program was
    // found.
    static const char* tool = on_path("magick") ? "magick" : on_path("convert") ? "convert" : "";
    return tool;
}

// The exit status is dropped, so a failed command shows only as missing or short output.
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        // Appending by count keeps zero bytes, which raw pixels may contain.
        out.append(buffer, n);
    }
    pclose(pipe);
    return out;
}

struct Rgb {
    int r, g, b;
};

// What the screen shows at (x, y), at the scale the file holds it: grey
// levels at 8 bits (the group's colours at 5 and 9), 3:3:2 as the DAC times
// 4, HiColor as its three 5-bit fields.
Rgb screen_colour(PageKind kind, int x, int y)
{
    // For grey and 3:3:2 pages this is a palette index; for HiColor it is the colour itself, so
    // 0x7C1F gives red 31, green 0, blue 31.
    uint16_t p = headless_pixel(x, y);
    switch (kind) {
    case PageKind::GREY:
        if (p == 5) {
            return {group.box_color[0], group.box_color[1], group.box_color[2]};
        }
        if (p == 9) {
            return {group.text_color[0], group.text_color[1], group.text_color[2]};
        }
        return {p, p, p};
    case PageKind::RGB332:
        return {4 * video.dac[p][0], 4 * video.dac[p][1], 4 * video.dac[p][2]};
    default:
        return {p >> 10 & 31, p >> 5 & 31, p & 31};
    }
}

// A 5-bit level from the reader's 8-bit scaling of it.
int five_bits(int level)
{
    // Adding 127 rounds to the nearest level: 17 is scaled to 140 by the reader, and (140 * 31 +
    // 127) / 255 gives 17 again.
    return (level * 31 + 127) / 255;
}

} // namespace

void targa_output_to_out(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "out");
    std::snprintf(output_path, sizeof output_path, "C:\\OUT");
    std::snprintf(targa_prefix, sizeof targa_prefix, "vl");
}

void set_group_colours(const uint8_t (&text)[3], const uint8_t (&box)[3])
{
    // Clearing the whole group first leaves nothing from an earlier one beside the two colours.
    group = OpenGroup{};
    std::memcpy(group.text_color, text, 3);
    std::memcpy(group.box_color, box, 3);
}

bool image_reader_present()
{
    return *reader_tool() != 0;
}

ReadImage read_image(const std::string& host_path)
{
    ReadImage image;
    std::string quoted = "'" + host_path + "'";
    // The size is asked for separately because the raw pixel stream carries no header.
    std::istringstream size(
        run(std::string(reader_tool()) + " " + quoted + " -format '%w %h' info: 2>/dev/null"));
    if (!(size >> image.width >> image.height)) {
        return image;
    }
    std::string pixels =
        run(std::string(reader_tool()) + " " + quoted + " -auto-orient -depth 8 rgb:- 2>/dev/null");
    image.rgb.assign(pixels.begin(), pixels.end());
    // A short or overlong stream is refused: a 320 x 200 image must give exactly 192000 bytes,
    // which also keeps page_mismatch within the buffer.
    image.ok = image.rgb.size() == size_t(image.width) * image.height * 3;
    return image;
}

std::string page_mismatch(const ReadImage& image, PageKind kind)
{
    if (!image.ok) {
        return "the reader could not read the file";
    }
    // Equal sizes are required first, so the loops below stay inside both image and screen.
    if (image.width != video.width || image.height != video.height) {
        std::ostringstream out;
        out << "image " << image.width << "x" << image.height << ", screen " << video.width << "x"
            << video.height;
        return out.str();
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* got = &image.rgb[(size_t(y) * image.width + x) * 3];
            Rgb want = screen_colour(kind, x, y);
            Rgb have = {got[0], got[1], got[2]};
            // Only HiColor needs converting back; the other kinds are compared at 8 bits.
            if (kind == PageKind::HICOLOR) {
                have = {five_bits(got[0]), five_bits(got[1]), five_bits(got[2])};
            }
            if (have.r != want.r || have.g != want.g || have.b != want.b) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << "): file " << have.r << "," << have.g << ","
                    << have.b << ", screen " << want.r << "," << want.g << "," << want.b;
                return out.str();
            }
        }
    }
    return "";
}
