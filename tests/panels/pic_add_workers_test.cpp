// "Add to group" with MIVs made ahead on several workers (8, and 64, of
// which as many run as the DOS handles allow): the group file, the marks
// and every question and message, in their order, are those of one worker
// making each picture in its turn, for pictures of every kind.
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "miv/making_ahead.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "readers/gif.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/exif_segment.h"
#include "support/gif_encoder.h"
#include "support/jpeg_writer.h"
#include "support/picture_tools.h"
#include "textui/keys.h"
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint8_t KEEP_ASK = 2;
constexpr int WORKER_COUNTS[] = {8, 64};

uint8_t texture(int x, int y, int c)
{
    return uint8_t((x * (3 + c) + y * (5 - c) + (x ^ y) * c) & 0xFF);
}

std::string interlaced_gif(int width, int height)
{
    GifPicture gif;
    gif.width = uint16_t(width);
    gif.height = uint16_t(height);
    gif.global_table = colour_table(256, 3);
    gif.interlaced = true;
    gif.pixels = interlaced_order(test_pixels(width, height, 256, 5), width, height);
    return encode_gif(gif);
}

using Files = std::vector<std::pair<std::string, std::string>>;

// The kinds on a library, made once by the tools: a palette and an RGB PNG
// (the RGB one asks "Keep aspect ratio?"), a WebP, a HEIC and an AVIF.
const Files& library_pictures()
{
    static const Files made = [] {
        const std::string plasma = "convert -seed 3 -size 160x120 plasma:fractal";
        Files f;
        f.emplace_back("l0.png", make_with_tools(plasma + " -colors 64 PNG8:o.png", "o.png"));
        f.emplace_back(
            "l1.png",
            make_with_tools("convert -seed 4 -size 200x90 plasma:fractal PNG24:o.png", "o.png"));
        f.emplace_back(
            "l2.webp",
            make_with_tools(plasma + " i.png && cwebp -quiet -q 80 i.png -o o.webp", "o.webp"));
        f.emplace_back(
            "l3.heic",
            make_with_tools(plasma + " i.png && heif-enc -q 80 i.png -o o.heic", "o.heic"));
        f.emplace_back("l4.avif",
                       make_with_tools(plasma + " i.png && avifenc -s 10 i.png o.avif", "o.avif"));
        return f;
    }();
    return made;
}

// Thirty-five pictures of every kind the readers take, of mixed sizes and
// ratios (some ask "Keep aspect ratio?"), by name: GIFs plain and
// interlaced; JPEGs baseline and progressive, colour and grey, 4:4:4,
// turned by EXIF, CMYK; and the library kinds.
Files mixed_pictures()
{
    Files files;
    for (int i = 0; i < 8; ++i) {
        files.emplace_back("g" + std::to_string(i) + ".gif", make_gif(80 + 40 * i, 60 + 30 * i));
    }
    files.emplace_back("gw.gif", make_gif(400, 90));
    files.emplace_back("gi.gif", interlaced_gif(333, 250));
    files.emplace_back("gj.gif", interlaced_gif(150, 300));
    for (int i = 0; i < 18; ++i) {
        int width = 96 + 37 * i;
        int height = i % 5 == 4 ? width / 3 : width * 3 / 4;
        JpegSampling sampling = i % 3 == 2 ? JpegSampling{1, 1} : JpegSampling{};
        std::string jpeg =
            encode_jpeg(width, height, i % 4 == 3 ? 1 : 3, 85, i % 2 == 1, texture, sampling);
        if (i % 6 == 5) {
            jpeg = with_app1(jpeg, exif_payload(uint16_t(i % 8 + 1), i % 4 == 1));
        }
        char name[16];
        snprintf(name, sizeof name, "j%02d.jpg", i);
        files.emplace_back(name, jpeg);
    }
    files.emplace_back("jk.jpg", encode_cmyk_jpeg(200, 150, CmykForm::ADOBE_YCCK, texture));
    for (const auto& file : library_pictures()) {
        files.push_back(file);
    }
    return files;
}

std::string& bytes_of(Files& files, const std::string& name)
{
    for (auto& [n, bytes] : files) {
        if (n == name) {
            return bytes;
        }
    }
    ADD_FAILURE() << name;
    return files.front().second;
}

struct AddCase {
    const char* name;
    uint8_t type;
    uint16_t records;                  // in the group before
    int added;                         // by one worker; -1: not checked
    std::function<void(Files&)> spoil; // a change to the pictures
    std::function<void()> arm;         // just before F1
};

// What one run of the command left and showed.
struct AddRun {
    std::string group_file;
    std::vector<int> marks;
    std::vector<std::vector<std::string>> screens; // rows, at every wait for a key
};

class PicAddWorkersTest : public PicPanelTest {
  protected:
    void SetUp() override
    {
        PicPanelTest::SetUp();
        any_hicolor = true; // colour groups open
    }
    void TearDown() override
    {
        any_hicolor = false;
        set_making_workers(0);
        dos_clear_faults();
        PicPanelTest::TearDown();
    }

    AddRun run(const AddCase& c, int workers)
    {
        close_group();
        screens.clear();
        Files files = mixed_pictures();
        if (c.spoil) {
            c.spoil(files);
        }
        for (const auto& [name, bytes] : files) {
            write_file(name, bytes);
        }
        write_group("test.grp", group_header(c.type, 72, 54, c.records));
        EXPECT_TRUE(open_group("test"));
        fill_screen_pattern(); // what an earlier run drew does not count
        draw_pic_panel();
        EXPECT_EQ(pic_list.count, 35);
        press(KEY_F4);
        set_making_workers(workers);
        // Yes to every question, Enter to every message.
        keep_screens(screens, std::vector<int>(70, KEY_ENTER));
        if (c.arm) {
            c.arm();
        }
        press(KEY_F1);
        headless_on_wait(nullptr);
        dos_clear_faults();
        AddRun r{read_file("test.grp"), marks(), {}};
        for (const Screen& s : screens) {
            r.screens.push_back(s.rows);
        }
        return r;
    }
};

TEST_F(PicAddWorkersTest, ManyWorkersDoWhatOneDoes)
{
    REQUIRE_TOOLS("convert", "cwebp", "heif-enc", "avifenc");
    for (const auto& [name, bytes] : library_pictures()) {
        ASSERT_FALSE(bytes.empty()) << name;
    }
    setup.keep_aspect = KEEP_ASK;
    auto truncate = [](const char* name, size_t keep) {
        return [=](Files& files) { bytes_of(files, name).resize(keep); };
    };
    // The list: g0..g7, gi, gj, gw (0 to 10), then j00..j17 and jk (11 to
    // 29), l0 and l1 (PNG), l2 (WebP), l3 (HEIC) and l4 (AVIF).
    const AddCase cases[] = {
        {"gray", GROUP_GRAY, 0, 35, nullptr, nullptr},
        {"color", GROUP_COLOR, 3, 35, nullptr, nullptr},
        {"dithered", GROUP_DITHERED, 0, 35, nullptr, nullptr},
        // A picture that cannot be made is gone past, and named at the end.
        {"too small", GROUP_GRAY, 0, 34,
         [](Files& files) {
             bytes_of(files, "j05.jpg") = encode_jpeg(60, 40, 3, 85, false, texture);
         },
         nullptr},
        {"damaged GIF", GROUP_COLOR, 0, 34, truncate("g4.gif", 200), nullptr},
        {"damaged JPEG", GROUP_DITHERED, 0, -1, truncate("j10.jpg", 900), nullptr},
        {"damaged PNG", GROUP_GRAY, 0, 34, truncate("l1.png", 300), nullptr},
        {"damaged HEIC", GROUP_COLOR, 0, 34, truncate("l3.heic", 400), nullptr},
        {"group full", GROUP_GRAY, MAX_MIVS - 12, 12, nullptr, nullptr},
        // The disk fills up after the first MIV: every later append fails.
        {"disk full", GROUP_GRAY, 0, 1, nullptr,
         [] {
             dos_inject_fault(DosFault{"test.grp", DosOp::WRITE, ENOSPC, 3, -1, 0});
         }},
        {"ESC", GROUP_COLOR, 0, 0, nullptr, [] { headless_keys({KEY_ESC}); }},
    };
    int asked = 0;
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddRun one = run(c, 1);
        if (c.added >= 0) {
            EXPECT_EQ(group_header_in(one.group_file).miv_count, c.records + c.added);
        }
        for (const auto& screen : one.screens) {
            asked += screen[11].find("Keep aspect ratio") != std::string::npos;
        }
        for (int workers : WORKER_COUNTS) {
            SCOPED_TRACE(std::to_string(workers) + " workers");
            AddRun many = run(c, workers);
            EXPECT_TRUE(one.group_file == many.group_file);
            EXPECT_EQ(one.marks, many.marks);
            ASSERT_EQ(one.screens.size(), many.screens.size());
            for (size_t i = 0; i < one.screens.size(); ++i) {
                for (size_t row = 0; row < one.screens[i].size(); ++row) {
                    EXPECT_EQ(one.screens[i][row], many.screens[i][row])
                        << "screen " << i << " row " << row;
                }
            }
        }
    }
    EXPECT_GT(asked, 0) << "no picture asked whether to keep its aspect";
}

} // namespace
