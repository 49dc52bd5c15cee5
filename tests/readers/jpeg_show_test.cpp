#include "display/viewer.h"
#include "graphics/colour_pack.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "readers/jpeg.h"
#include "support/jpeg_writer.h"
#include "support/show_fixture.h"
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

// A picture decoded by the library straight from the file: full RGB rows for
// HiColor, or palette indexes with the settings of the display.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> pixels; // rows of width * components samples
    std::vector<std::array<uint8_t, 3>> map;
};

struct ReferenceError {
    jpeg_error_mgr manager;
    jmp_buf back;
};

void reference_error_exit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<ReferenceError*>(cinfo->err)->back, 1);
}

// Plain C-style steps only between setjmp and the library's calls.
void run_reference(FILE* file, bool quantize, Decoded& out, jpeg_decompress_struct& cinfo)
{
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_GRAYSCALE;
    }
    if (quantize) {
        cinfo.quantize_colors = TRUE;
        cinfo.two_pass_quantize = FALSE;
        cinfo.dither_mode = JDITHER_FS;
        cinfo.desired_number_of_colors = 256;
    }
    jpeg_start_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    out.components = quantize ? 1 : cinfo.output_components;
    bool grey = cinfo.out_color_components == 1;
    for (int i = 0; quantize && i < cinfo.actual_number_of_colors; ++i) {
        out.map.push_back({cinfo.colormap[0][i], cinfo.colormap[grey ? 0 : 1][i],
                           cinfo.colormap[grey ? 0 : 2][i]});
    }
    size_t row_bytes = size_t(out.width) * out.components;
    out.pixels.resize(row_bytes * size_t(out.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.data() + row_bytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    out.ok = true;
}

Decoded decode_reference(const std::string& path, bool quantize)
{
    Decoded out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return out;
    }
    jpeg_decompress_struct cinfo;
    ReferenceError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = reference_error_exit;
    jpeg_create_decompress(&cinfo);
    if (setjmp(error.back) == 0) {
        run_reference(file, quantize, out, cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return out;
}

// A grey picture made by the library, of any size.
std::string make_grey_jpeg(int width, int height)
{
    return encode_jpeg(width, height, 1, 75, false,
                       [](int x, int y, int) { return uint8_t((x / 3 + y / 2) & 0xFF); });
}

const std::vector<uint16_t> ALL_MODES = VideoConfig{}.modes;
const std::vector<uint16_t> NO_HICOLOR = {0x100, 0x101, 0x103};
const std::vector<uint16_t> UP_TO_800X600 = {0x100, 0x101, 0x103, 0x110, 0x113};
// Up to 800x600, and 1280x1024 with 256 colours: a picture that fits that
// one is shown as the rules choose, clipped at 800x600.
const std::vector<uint16_t> GAP_TO_1280X1024 = {0x100, 0x101, 0x103, 0x107, 0x110, 0x113};

class JpegShowTest : public ShowTest {
  protected:
    // Screen pixels that differ from the picture at the top-left corner
    // (0 beyond it), and bytes drawn past the screen's end.
    static int wrong_pixels(const Decoded& d, bool hicolor)
    {
        int wrong = 0;
        for (int y = 0; y < video.height; ++y) {
            for (int x = 0; x < video.width; ++x) {
                uint16_t want = 0;
                if (x < d.width && y < d.height) {
                    const uint8_t* p = &d.pixels[(size_t(y) * d.width + x) * d.components];
                    want = hicolor ? pack_rgb555(p[0], p[1], p[2]) : p[0];
                }
                wrong += headless_pixel(x, y) != want;
            }
        }
        size_t end = size_t(video.width) * video.height * (hicolor ? 2 : 1);
        for (size_t i = end; i < end + size_t(video.width) * 64; ++i) {
            wrong += video.vram[i] != 0;
        }
        return wrong;
    }

    static int wrong_dac_entries(const Decoded& d)
    {
        int wrong = 0;
        for (size_t i = 0; i < d.map.size(); ++i) {
            for (int c = 0; c < 3; ++c) {
                wrong += video.dac[i][c] != d.map[i][size_t(c)] >> 2;
            }
        }
        return wrong;
    }
};

TEST_F(JpegShowTest, ShownInTheModeTheRulesChooseClippedAtRightAndBottom)
{
    REQUIRE_CORPUS();
    write_file("grey.jpg", make_grey_jpeg(1000, 700));
    write_file("colour.jpg", encode_jpeg(1000, 700, 3, 90, false, [](int x, int y, int c) {
                   return uint8_t(x * (c + 1) / 4 + y / 3);
               }));
    struct Case {
        const char* what;
        const char* corpus; // or a file made above
        std::vector<uint16_t> modes;
        uint8_t bits;
        uint16_t screen_w, screen_h;
    };
    // Larger pictures than the largest mode are reduced to fit, not clipped:
    // the large ones here fit the 1280x1024 mode the rules do not choose.
    const Case cases[] = {
        {"colour in 640x480 HiColor", "jpeg/testorig.jpg", ALL_MODES, 16, 640, 480},
        {"colour without HiColor: quantized", "jpeg/testorig.jpg", NO_HICOLOR, 8, 320, 200},
        {"grey never in HiColor", "jpeg/hopper_gray.jpg", ALL_MODES, 8, 320, 200},
        {"large colour clipped", "colour.jpg", GAP_TO_1280X1024, 16, 800, 600},
        {"large grey clipped", "grey.jpg", GAP_TO_1280X1024, 8, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.corpus).find('/') != std::string::npos) {
            ASSERT_TRUE(copy_corpus(c.corpus, "pic.jpg"));
        } else {
            write_file("pic.jpg", read_file(c.corpus));
        }
        offer(c.modes);
        bool hicolor = c.bits == 16;
        Decoded reference = decode_reference(host("pic.jpg").string(), !hicolor);
        ASSERT_TRUE(reference.ok);
        std::string before = screen_now().cells;
        on_waits([&](int) {
            EXPECT_TRUE(video.graphics);
            EXPECT_EQ(video.bits, c.bits);
            EXPECT_EQ(video.width, c.screen_w);
            EXPECT_EQ(video.height, c.screen_h);
            EXPECT_EQ(wrong_pixels(reference, hicolor), 0);
            EXPECT_EQ(wrong_dac_entries(reference), 0);
        });
        EXPECT_EQ(show_jpeg("PIC.JPG"), 1);
        EXPECT_EQ(waits, 1) << "one key after a complete drawing";
        EXPECT_EQ(main_jpeg.jpeg_hicolor, hicolor);
        EXPECT_FALSE(video.graphics);
        EXPECT_EQ(screen_now().cells, before);
    }
}

// Clipped at the right, the quantizing still takes whole rows: dithering
// carries errors from the hidden columns into the shown ones.
TEST_F(JpegShowTest, QuantizedColourPictureWiderThanTheScreenIsTheLibrarys)
{
    write_file("pic.jpg",
               encode_jpeg(1000, 700, 3, 90, false,
                           [](int x, int y, int c) { return uint8_t(x * (c + 2) / 5 + y); },
                           {1, 1}));
    offer({0x100, 0x101, 0x103, 0x107}); // 1280x1024 holds it: not reduced
    Decoded reference = decode_reference(host("pic.jpg").string(), true);
    ASSERT_TRUE(reference.ok);
    on_waits([&](int) {
        EXPECT_EQ(video.bits, 8);
        EXPECT_EQ(video.width, 800);
        EXPECT_EQ(wrong_pixels(reference, false), 0);
        EXPECT_EQ(wrong_dac_entries(reference), 0);
    });
    EXPECT_EQ(show_jpeg("PIC.JPG"), 1);
    EXPECT_EQ(waits, 1);
}

TEST_F(JpegShowTest, AKeyWhileDrawingEndsTheShowingAtOnce)
{
    REQUIRE_CORPUS();
    ASSERT_TRUE(copy_corpus("jpeg/testorig.jpg", "pic.jpg"));
    std::string before = screen_now().cells;
    headless_key('x');
    on_waits([](int) { ADD_FAILURE() << "a key was awaited"; });
    show_jpeg("PIC.JPG");
    EXPECT_TRUE(main_jpeg.jpeg_key_stop);
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(keyboard_empty()) << "the key is taken";
    EXPECT_FALSE(video.graphics);
    EXPECT_EQ(screen_now().cells, before);
}

TEST_F(JpegShowTest, FailuresShowTheirMessageInTextMode)
{
    REQUIRE_CORPUS();
    write_file("junk.jpg", "GIF89a and not a JPEG");
    ASSERT_TRUE(copy_corpus("jpeg/xmp_test.jpg", "big.jpg"));
    struct Case {
        const char* name;
        const char* message; // nullptr: nothing is shown
        bool read_fails;     // a disk error in the picture's data
        int result;
    };
    const Case cases[] = {
        {"NONE.JPG", "Cannot open JPEG NONE.JPG", false, 0},
        {"JUNK.JPG", "Not a JPEG file", false, 0},
        {"BIG.JPG", "Can't read JPEG file", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.read_fails) {
            DosFault fault;
            fault.path_contains = "big.jpg";
            fault.op = DosOp::READ;
            fault.host_errno = EIO;
            fault.skip = 4; // the header ends in the second block
            dos_inject_fault(fault);
        }
        std::string before = screen_now().cells;
        on_waits([&](int) {
            EXPECT_FALSE(video.graphics);
            if (c.message) {
                EXPECT_NE(headless_screen().find(c.message), std::string::npos)
                    << headless_screen();
            }
        });
        EXPECT_EQ(show_jpeg(c.name), c.result);
        EXPECT_EQ(waits, c.message ? 1 : 0) << "the message's key only";
        EXPECT_TRUE(main_jpeg.jpeg_failed);
        EXPECT_FALSE(video.graphics);
        EXPECT_EQ(screen_now().cells, before);
        dos_clear_faults();
    }
}

// A small progressive file that declares 65500 x 65500: the library would
// hold 12 GB of coefficients before the first row. Beyond its share of
// memory it is refused at once with a message.
TEST_F(JpegShowTest, APictureBeyondTheMemoryShareIsRefusedWithAMessage)
{
    std::string file = encode_jpeg(16, 16, 3, 75, true,
                                   [](int x, int y, int c) { return uint8_t(x * 9 + y * c); });
    size_t sof = file.find("\xff\xc2");
    ASSERT_NE(sof, std::string::npos);
    file.replace(sof + 5, 4, "\xff\xdc\xff\xdc"); // height and width 65500
    write_file("huge.jpg", file);
    on_waits([&](int) {
        EXPECT_FALSE(video.graphics);
        EXPECT_NE(headless_screen().find("Picture too big: HUGE.JPG"), std::string::npos)
            << headless_screen();
    });
    show_jpeg("HUGE.JPG");
    EXPECT_EQ(waits, 1) << "the message's key only";
    EXPECT_TRUE(main_jpeg.jpeg_failed);
    EXPECT_FALSE(video.graphics);
}

// A progressive file is read whole, every scan, before its first row: a
// key pressed meanwhile ends the showing there, long before the file's end
// (a read fault past its first blocks never comes).
TEST_F(JpegShowTest, AKeyDuringTheLibrarysOwnWorkEndsTheShowing)
{
    uint32_t noise = 1;
    std::string file = encode_jpeg(1200, 1200, 3, 95, true, [&](int, int, int) {
        noise = noise * 1103515245 + 12345;
        return uint8_t(noise >> 16);
    });
    ASSERT_GT(file.size(), 8u * 32768);
    write_file("slow.jpg", file);
    DosFault fault;
    fault.path_contains = "slow.jpg";
    fault.op = DosOp::READ;
    fault.host_errno = EIO;
    fault.skip = 4;
    dos_inject_fault(fault);
    headless_key('x');
    on_waits([](int) { ADD_FAILURE() << "a key was awaited"; });
    show_jpeg("SLOW.JPG");
    EXPECT_EQ(dos_faults_left(), 1) << "the file was read on after the key";
    dos_clear_faults();
    EXPECT_TRUE(main_jpeg.jpeg_key_stop);
    EXPECT_TRUE(keyboard_empty()) << "the key is taken";
    EXPECT_FALSE(video.graphics);
}

} // namespace
