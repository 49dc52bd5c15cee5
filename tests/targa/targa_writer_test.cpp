/*
 * Saves headless screen pages as Targa files and checks their bytes, names and failure answers.
 * Each test starts with an empty output folder and known label and box colours, sets a video mode,
 * and calls one of three writers, which take the page from the screen. The round trip test paints
 * a page and has an independent reader decode it; the others look at headers, the colour map, the
 * choice of file number, and refusals caused by disk faults or unsuitable prefixes.
 */
#include "display/contact_sheet.h"
#include "graphics/frame_buffer.h"
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "store/group_store.h"
#include "support/machine.h"
#include "support/targa_reader.h"
#include "targa/targa.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr uint16_t MODE_320X200 = 1;

class TargaTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // This needs the root that the base set-up has just filled in.
        targa_output_to_out(root);
        set_group_colours({200, 150, 100}, {10, 20, 30});
    }

    std::string file(int n) const
    {
        char name[16];
        std::snprintf(name, sizeof name, "out/vl%02d.tga", n);
        return host(name).string();
    }

    bool exists(int n) const { return std::filesystem::exists(file(n)); }

    // Every pixel differs from its neighbours in both directions, so a row
    // or column out of place shows; 8-bit pages use 5 and 9 too.
    static void paint_page(PageKind kind)
    {
        // The first pixel of a row sets the position and the rest follow from it, so both ways of
        // drawing are used. The masks keep values in range: at (147, 0) an 8-bit page gets 1029 &
        // 0xFF, which is 5, one of the two special grey entries.
        for (int y = 0; y < screen_height; ++y) {
            if (kind == PageKind::HICOLOR) {
                put_pixel16(0, int16_t(y), uint16_t(y * 101 & 0x7FFF));
                for (int x = 1; x < screen_width; ++x) {
                    put_next16(uint16_t((x * 37 + y * 101) & 0x7FFF));
                }
            } else {
                put_pixel8(0, int16_t(y), uint16_t(y * 13 & 0xFF));
                for (int x = 1; x < screen_width; ++x) {
                    put_next8(uint16_t((x * 7 + y * 13) & 0xFF));
                }
            }
        }
    }

    // The mode code alone does not settle the kind of page: 0x103 serves for both grey and 3:3:2,
    // and the function called makes the difference.
    static void set_page_mode(PageKind kind, uint16_t mode_code)
    {
        if (kind == PageKind::GREY) {
            set_grey_mode(mode_code);
        } else if (kind == PageKind::RGB332) {
            set_rgb332_mode(mode_code);
        } else {
            set_video_mode(mode_code);
        }
    }

    static bool write_page(PageKind kind)
    {
        switch (kind) {
        case PageKind::GREY:
            return write_targa_grey();
        case PageKind::RGB332:
            return write_targa_rgb332();
        default:
            return write_targa_hicolor();
        }
    }
};

TEST_F(TargaTest, PagesReadBackPixelForPixel)
{
    REQUIRE_IMAGE_READER();
    struct Case {
        PageKind kind;
        uint16_t mode_code;
        uint32_t size;
    };
    // The sizes are an 18-byte header, a map of 256 three-byte entries for 8-bit pages, and the
    // pixels at one or two bytes each. For 320 x 200 in grey that is 18 + 768 + 64000 = 64786.
    const Case cases[] = {
        {PageKind::GREY, MODE_320X200, 18 + 768 + 320 * 200},
        {PageKind::GREY, 0x103, 18 + 768 + 800 * 600},
        {PageKind::RGB332, MODE_320X200, 18 + 768 + 320 * 200},
        {PageKind::RGB332, 0x103, 18 + 768 + 800 * 600},
        {PageKind::HICOLOR, 0x110, 18 + 2 * 640 * 480},
        {PageKind::HICOLOR, 0x113, 18 + 2 * 800 * 600},
    };
    // Files stay in place between cases, so each case gets the next number and n follows it.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode_code);
        set_page_mode(c.kind, c.mode_code);
        paint_page(c.kind);
        // The copy is as long as the file, header and map included, so it covers the whole page
        // and a little beyond.
        std::vector<uint8_t> before(video.vram.begin(), video.vram.begin() + c.size);
        ASSERT_TRUE(write_page(c.kind));
        EXPECT_TRUE(std::equal(before.begin(), before.end(), video.vram.begin()))
            << "writing changed the screen";
        ASSERT_TRUE(exists(n));
        EXPECT_EQ(std::filesystem::file_size(file(n)), c.size);
        // The screen must still be in this case's mode, since the comparison reads the live pixels
        // and size.
        EXPECT_EQ(page_mismatch(read_image(file(n)), c.kind), "");
        ++n;
    }
}

TEST_F(TargaTest, HeadersOfAGreyAndAColourPage)
{
    set_grey_mode(0x101);
    ASSERT_TRUE(write_targa_grey());
    std::string grey = read_file("out/vl00.tga");
    // 18 + 768 + 640 * 480 = 307986.
    ASSERT_EQ(grey.size(), 307986u);
    // Multi-byte fields have the low byte first: 0x00 0x01 is 256 map entries, 0x80 0x02 is width
    // 640 and 0xE0 0x01 is height 480. The third byte, 1, marks a colour-mapped image, and the
    // final 0x20 puts the first row at the top.
    const uint8_t grey_header[18] = {0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x18, 0x00,
                                     0x00, 0x00, 0x00, 0x80, 0x02, 0xE0, 0x01, 0x08, 0x20};
    EXPECT_EQ(grey.substr(0, 18), std::string(reinterpret_cast<const char*>(grey_header), 18));
    // Blue, green, red: entry 4 grey, 5 the box colour, 9 the text colour.
    EXPECT_EQ(grey.substr(18 + 4 * 3, 6), std::string("\x04\x04\x04\x1E\x14\x0A", 6));
    // The text colour 200, 150, 100 appears reversed as 0x64, 0x96, 0xC8. The explicit lengths
    // make the comparison independent of any terminating zero.
    EXPECT_EQ(grey.substr(18 + 9 * 3, 3), std::string("\x64\x96\xC8", 3));

    set_video_mode(0x113);
    ASSERT_TRUE(write_targa_hicolor());
    std::string colour = read_file("out/vl01.tga");
    EXPECT_EQ(colour.size(), 18u + 960000u);
    // Type 2 is a true-colour image, so the map fields are zero; 0x20 0x03 is 800, 0x58 0x02 is
    // 600, and 0x10 is 16 bits a pixel.
    const uint8_t colour_header[18] = {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x20, 0x03, 0x58, 0x02, 0x10, 0x20};
    EXPECT_EQ(colour.substr(0, 18), std::string(reinterpret_cast<const char*>(colour_header), 18));
}

TEST_F(TargaTest, ThreeThreeTwoMapIsTheScreenPaletteTimesFour)
{
    set_rgb332_mode(MODE_320X200);
    ASSERT_TRUE(write_targa_rgb332());
    std::string bytes = read_file("out/vl00.tga");
    ASSERT_GE(bytes.size(), 18u + 768u);
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) {
            // The file holds blue first, so 2 - c turns the component order round: red, c = 0, is
            // the third byte of its entry.
            ASSERT_EQ(uint8_t(bytes[18 + i * 3 + 2 - c]), 4 * video.dac[i][c]) << i << " " << c;
        }
    }
}

TEST_F(TargaTest, NameIsTheFirstFreeNumber)
{
    set_grey_mode(MODE_320X200);
    ASSERT_TRUE(write_targa_grey());
    ASSERT_TRUE(write_targa_grey());
    EXPECT_TRUE(exists(0));
    EXPECT_TRUE(exists(1));
    EXPECT_FALSE(exists(2));

    // Number 1 is still taken, so a writer that went on from the highest number would create 2 and
    // fail the last check.
    std::filesystem::remove(file(0));
    ASSERT_TRUE(write_targa_grey());
    EXPECT_TRUE(exists(0)) << "the gap is filled first";
    EXPECT_FALSE(exists(2));
}

TEST_F(TargaTest, WithAllNumbersTakenTheLastIsOverwritten)
{
    for (int n = 0; n <= 99; ++n) {
        // write_file wants a path relative to the drive; cutting the root and its slash leaves
        // out/vl00.tga and so on.
        write_file(file(n).substr(root.string().size() + 1), "old");
    }
    set_video_mode(MODE_320X200);
    ASSERT_TRUE(write_targa_grey());
    // Only 99 has grown to a full page; 98 still holds the three bytes of the old text.
    EXPECT_EQ(std::filesystem::file_size(file(99)), 18u + 768u + 64000u);
    EXPECT_EQ(std::filesystem::file_size(file(98)), 3u);
}

// A name taken by anything is skipped: a link (even a dangling one) is not
// written through, a FIFO not waited on, a directory not tried. Only when
// every number is taken is 99 tried, and a link there is refused.
TEST_F(TargaTest, NamesTakenByLinksFifosAndDirectoriesAreSkipped)
{
    // The link's target does not exist, so a writer that followed the link would create
    // outside.tga.
    std::filesystem::create_symlink(host("outside.tga"), file(0));
    ASSERT_EQ(mkfifo(file(1).c_str(), 0644), 0);
    std::filesystem::create_directory(file(2));
    set_grey_mode(MODE_320X200);
    ASSERT_TRUE(write_targa_grey());
    // Numbers 0 to 2 are taken by the link, the FIFO and the directory, which leaves 3 as the
    // first free one.
    EXPECT_EQ(std::filesystem::file_size(file(3)), 18u + 768u + 64000u);
    EXPECT_FALSE(std::filesystem::exists(host("outside.tga")));
    EXPECT_TRUE(std::filesystem::is_fifo(file(1)));

    // Filling 4 to 98 leaves only 99, where the link to an existing file waits.
    for (int n = 4; n <= 98; ++n) {
        write_file(file(n).substr(root.string().size() + 1), "old");
    }
    write_file("victim.dat", "mine");
    std::filesystem::create_symlink(host("victim.dat"), file(99));
    EXPECT_FALSE(write_targa_grey());
    EXPECT_EQ(read_file("victim.dat"), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(file(99)));
}

TEST_F(TargaTest, AnyFailureAnswersFalse)
{
    // skip is the number of matching operations let through before the fault. The header is write
    // 0, the map write 1 and the 200 rows writes 2 to 201, so 150 fails partway through the rows
    // and 201 on the last.
    struct Case {
        const char* what;
        DosOp op;
        int host_errno;
        int skip;
    };
    const Case cases[] = {
        {"create refused", DosOp::CREATE, EACCES, 0},
        {"disk full in the header", DosOp::WRITE, ENOSPC, 0},
        {"disk full in the colour map", DosOp::WRITE, ENOSPC, 1},
        {"disk full in a row", DosOp::WRITE, ENOSPC, 150},
        {"disk full in the last row", DosOp::WRITE, ENOSPC, 201},
    };
    set_grey_mode(MODE_320X200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Number 0 has to be free, or the writer would choose another name and the fault, tied to
        // vl00.tga, would not strike.
        std::filesystem::remove(file(0));
        DosFault fault;
        fault.path_contains = "vl00.tga";
        fault.op = c.op;
        fault.host_errno = c.host_errno;
        fault.skip = c.skip;
        dos_inject_fault(fault);
        EXPECT_FALSE(write_targa_grey());
        // A fault left over would carry into the next case.
        dos_clear_faults();
    }
}

// The prefix is a plain name listed back as it is: nothing is written
// outside the output path or under a name that would be shown otherwise.
TEST_F(TargaTest, OnlyAPlainPrefixNamesTheFiles)
{
    struct Case {
        const char* prefix;
        bool valid;
    };
    const Case cases[] = {
        {"vl", true},  {"", true},         {"PAGE_1", true},   {"a~b-c", true}, {"../q", false},
        {"..", false}, {"C:q", false},     {"a\\b", false},    {"a b", false},  {"a.b", false},
        {"q*", false}, {"caf\x82", false}, {"TOOLONG", false},
    };
    set_grey_mode(MODE_320X200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(targa_prefix_valid(c.prefix), c.valid);
        // Valid prefixes are only judged, not written with, so that the count of files stays zero.
        // A prefix too long for the global cannot be stored there whole, so it is left out as
        // well.
        if (c.valid || std::strlen(c.prefix) >= sizeof targa_prefix) {
            continue;
        }
        // Storing the prefix directly goes round the check above, which shows that the writer
        // refuses it by itself.
        std::snprintf(targa_prefix, sizeof targa_prefix, "%s", c.prefix);
        EXPECT_FALSE(write_targa_grey());
        size_t entries = 0;
        // The walk starts at the drive's root, not the output folder, so a file that ../q placed
        // beside OUT would be counted. Directories are not, as OUT itself is there.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            entries += entry.is_regular_file();
        }
        EXPECT_EQ(entries, 0u) << "a file was written";
    }
}

} // namespace
