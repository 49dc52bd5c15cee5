#include "display/contact_sheet.h"
#include "graphics/colour_pack.h"
#include "graphics/label_font.h"
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/group_files.h"
#include "support/machine.h"
#include "support/screen.h"
#include "support/targa_reader.h"
#include "targa/targa.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int KEY_SPACE = ' ';
const uint8_t TEXT_COLOUR[3] = {40, 220, 90};
const uint8_t BOX_COLOUR[3] = {200, 100, 220};

// width and height are the size of the stored pixels and may be less than the group's MIV size, in
// which case the MIV is centred. pic_width and pic_height are only printed in the size label, so
// they need not match the pixels.
struct Miv {
    std::string name, disk;
    uint8_t width, height;
    uint16_t pic_width, pic_height;
};

// mw and mh are the room for a MIV in its cell, and the box round it is two pixels wider. Cells
// step by mw + dx, so a dx of 3 leaves just one background pixel between neighbouring boxes.
struct GroupShape {
    GroupType type;
    uint8_t display_mode, mw, mh, dx, dy;
};

class ContactSheetTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        detect_video_modes(false);
        setup = SetupOptions{1, 1, 1, 0, 1, 1, 1};
        apply_mode_options();
        start_text_ui();
        ASSERT_TRUE(alloc_pixel_block());
        make_dir("grp");
        // The same folder as the grp made above, seen as a DOS path: make_group writes test.grp
        // there and open_group finds it as TEST.
        std::snprintf(group_path, sizeof group_path, "C:\\GRP");
        targa_output_to_out(root);
    }

    void TearDown() override
    {
        // Closed before the base class takes the machine down. Tests that closed their last group
        // themselves come through here as well.
        close_group();
        MachineTest::TearDown();
    }

    // Pixel k of record r: never 0 (the background), and for grey groups a
    // multiple of 4 as grey MIVs are, so never the box or label index.
    static uint16_t miv_pixel(GroupType type, int r, int k)
    {
        // v lies between 1 and 63. The 11 per record shifts the pattern, so a cell drawn from a
        // neighbouring record does not match: pixel 0 gives v = 1 in record 0 and v = 12 in record
        // 1.
        int v = (k * 7 + r * 11) % 63 + 1;
        switch (type) {
        case GROUP_COLOR:
            // The shift binds tighter than the exclusive or. For r = 1 and k = 0, v is 12, 12 *
            // 0x0421 is 0x318C, and flipping bit 10 gives 0x358C.
            return uint16_t(v * 0x0421 ^ r << 10);
        case GROUP_DITHERED:
            // The sum is cut to a byte and could come out as 0, the background; the low bit set
            // afterwards rules that out.
            return uint16_t((v * 4 + r) & 0xFF) | 1;
        default:
            return uint16_t(4 * v);
        }
    }

    // Record r of a group of h: m's header, then its pixels as miv_pixel
    // gives them.
    static std::string record_of(const GroupHeader& h, const Miv& m, int r)
    {
        MivHeader header = miv_header(m.name, m.disk);
        header.image_width = m.width;
        header.image_height = m.height;
        header.pic_width = m.pic_width;
        header.pic_height = m.pic_height;
        GroupType type = GroupType(h.group_type);
        std::string pixels;
        // Pixels go row by row from the top. A colour pixel takes two bytes, low byte first, and
        // the other types take one.
        for (int k = 0; k < m.width * m.height; ++k) {
            uint16_t p = miv_pixel(type, r, k);
            pixels += char(p & 0xFF);
            if (type == GROUP_COLOR) {
                pixels += char(p >> 8);
            }
        }
        return miv_record(h, header, pixels);
    }

    // Writes the group file and opens it.
    void make_group(const GroupShape& g, const std::vector<Miv>& mivs)
    {
        // Kept for cell_mismatch, which works out the expected picture from these and not from the
        // file. They describe the latest group only, so a cell must be checked before the next
        // make_group.
        shape = g;
        records = mivs;
        GroupHeader h = group_header(g.type, g.mw, g.mh, uint16_t(mivs.size()));
        h.display_mode = g.display_mode;
        h.x_displacement = g.dx;
        h.y_displacement = g.dy;
        std::memcpy(h.text_color, TEXT_COLOUR, 3);
        std::memcpy(h.box_color, BOX_COLOUR, 3);
        write_file("grp/test.grp", group_file(h, [&](const GroupHeader& of, int r) {
                       return record_of(of, mivs[size_t(r)], r);
                   }));
        ASSERT_TRUE(open_group("TEST"));
    }

    // A group of n full-size MIVs with names that differ.
    void make_group(const GroupShape& g, int n)
    {
        std::vector<Miv> mivs;
        for (int i = 0; i < n; ++i) {
            // Both the name and the picture width depend on i, so the labels tell the records
            // apart too: record 35 shows PIC35.GIF and 675*480.
            std::string name = "pic" + std::to_string(i) + ".gif";
            mivs.push_back({name, "disk_1", g.mw, g.mh, uint16_t(640 + i), 480});
        }
        make_group(g, mivs);
    }

    // A colour of the group's header as the page holds it: packed for colour
    // and dithered pages, a fixed palette index for grey ones.
    uint16_t page_colour(const uint8_t rgb[3], uint16_t grey_index) const
    {
        if (shape.type == GROUP_COLOR) {
            return pack_rgb555(rgb[0], rgb[1], rgb[2]);
        }
        return shape.type == GROUP_DITHERED ? pack_rgb332(rgb[0], rgb[1], rgb[2]) : grey_index;
    }
    // Grey pages take these colours from palette entries 5 and 9, whose DAC values are checked in
    // EachGroupTypeDrawsInItsModeAndColours.
    uint16_t box_colour() const { return page_colour(BOX_COLOUR, 5); }
    uint16_t label_colour() const { return page_colour(TEXT_COLOUR, 9); }

    // The label lines of record r, in the order they are drawn.
    std::vector<std::string> label_lines(int r) const
    {
        const Miv& m = records[r];
        std::vector<std::string> lines;
        // A label that is switched off takes no line at all: those after it move up and the box
        // gets nine pixels shorter.
        if (setup.show_pic_name) {
            lines.push_back(m.name);
        }
        if (setup.show_pic_size) {
            lines.push_back(std::to_string(m.pic_width) + "*" + std::to_string(m.pic_height));
        }
        if (setup.show_disk_name) {
            lines.push_back(m.disk);
        }
        return lines;
    }

    // Sets the pixels of a label in a picture of the box, glyph by glyph:
    // capitals for small letters, the glyphs of 8.3 names' other characters,
    // the box glyph for anything else.
    static void paint_label(std::vector<uint16_t>& picture, int width, int x, int y,
                            const std::string& text, uint16_t colour)
    {
        for (char ch : text) {
            char up = char(std::toupper(static_cast<unsigned char>(ch)));
            const char* found = std::strchr(label_font.charset + 1, up);
            const char* named = std::strchr(name_glyphs.charset, up);
            int index = up && found ? int(found - label_font.charset) : 0;
            const uint8_t* columns = label_font.columns + label_font.start[index];
            int glyph_width = label_font.width[index];
            if (up && !found && named) {
                int n = int(named - name_glyphs.charset);
                columns = name_glyphs.columns + name_glyphs.start[n];
                glyph_width = name_glyphs.width[n];
            }
            for (int j = 0; j < glyph_width; ++j) {
                for (int k = 0; k < 7; ++k) {
                    if (columns[j] >> k & 1) {
                        picture[(y + k) * width + x + j] = colour;
                    }
                }
            }
            x += glyph_width + 1;
        }
    }

    // "" when the box at (x, y) shows record r as it should: box colour, the
    // MIV centred in its cell, the label lines, and background right of and
    // under the box; else the first pixel that differs.
    std::string cell_mismatch(int x, int y, int r) const
    {
        const Miv& m = records[r];
        std::vector<std::string> lines = label_lines(r);
        // One pixel of border on each side, and nine rows for each label line. An 80 x 60 MIV with
        // three labels gives a box of 82 x 89.
        int bw = shape.mw + 2, bh = shape.mh + 9 * int(lines.size()) + 2;
        std::vector<uint16_t> want(size_t(bw) * bh, box_colour());
        // Odd remainders leave the smaller half at the left and top. For the 100 x 31 MIV in a
        // room of 100 x 80, my is 1 + 49 / 2 = 25, so 24 rows of box colour lie between the top
        // border and the MIV, and 25 below it.
        int mx = 1 + (shape.mw - m.width) / 2, my = 1 + (shape.mh - m.height) / 2;
        for (int k = 0; k < m.width * m.height; ++k) {
            want[(my + k / m.width) * bw + mx + k % m.width] = miv_pixel(shape.type, r, k);
        }
        for (size_t l = 0; l < lines.size(); ++l) {
            // Centred by the same rule as the MIV, one pixel further in. The line must not be
            // wider than mw, or the offset turns negative.
            int offset = (shape.mw - label_width(lines[l].c_str())) / 2;
            paint_label(want, bw, 2 + offset, shape.mh + 3 + 9 * int(l), lines[l], label_colour());
        }
        // Runs one column and one row past the box to catch anything drawn into the gap. Those
        // pixels are passed over where the box touches the screen's edge, since there is nothing
        // to read beyond it.
        for (int j = 0; j <= bh; ++j) {
            for (int i = 0; i <= bw; ++i) {
                bool outside = i == bw || j == bh;
                if (outside && (x + i >= video.width || y + j >= video.height)) {
                    continue;
                }
                uint16_t expected = outside ? 0 : want[j * bw + i];
                uint16_t got = headless_pixel(x + i, y + j);
                if (got != expected) {
                    char text[96];
                    std::snprintf(text, sizeof text,
                                  "box of %d at (%d, %d): pixel (%d, %d) is %u, not %u", r, x, y,
                                  x + i, y + j, got, expected);
                    return text;
                }
            }
        }
        return "";
    }

    // Runs the show; at each page end the callback looks at the screen and
    // answers the key for that wait (the waits counted from 0).
    void show(const uint8_t* marks, const std::function<int(int)>& at_wait)
    {
        waits_seen = 0;
        // at_wait returns before headless_key queues its answer, so its checks see the page as it
        // stood when the wait began.
        headless_on_wait([this, at_wait] { headless_key(at_wait(waits_seen++)); });
        show_group(marks);
        // The callback refers to locals of the test, so it must not stay installed after the show.
        headless_on_wait(nullptr);
    }

    GroupShape shape{};
    std::vector<Miv> records;
    int waits_seen = 0;
};

TEST_F(ContactSheetTest, LayoutsPlaceEveryCellOfAPage)
{
    struct Case {
        const char* what;
        GroupShape shape;
        SetupOptions labels;
        std::vector<int> columns, rows;
        std::vector<int> first_label_lines;
    };
    // In the first case the cells step by 80 + 10 = 90, seven take 630 of 640, and half the
    // remaining 10 is the first column, 5. The rows step by 60 + 27 + 10 = 97. Five such steps
    // make 485, more than 480, but the last box ends at 388 + 89 = 477, so five rows fit and start
    // at 0. The first label lies 63 below the box's top: 60 for the MIV and 3 more.
    const Case cases[] = {
        {"640x480, three labels",
         {GROUP_GRAY, 2, 80, 60, 10, 10},
         {1, 1, 1, 0, 1, 1, 1},
         {5, 95, 185, 275, 365, 455, 545},
         {0, 97, 194, 291, 388},
         {63, 72, 81}},
        {"640x480, no labels",
         {GROUP_GRAY, 2, 72, 54, 3, 3},
         {1, 1, 1, 0, 0, 0, 0},
         {20, 95, 170, 245, 320, 395, 470, 545},
         {12, 69, 126, 183, 240, 297, 354, 411},
         {}},
        {"320x200, the size label only",
         {GROUP_GRAY, 0, 80, 60, 10, 10},
         {1, 1, 1, 0, 0, 1, 0},
         {25, 115, 205},
         {21, 100},
         {84}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setup = c.labels;
        // One MIV more than a page holds, 36 in the first case, forces a second page with a single
        // cell.
        int per_page = int(c.columns.size() * c.rows.size());
        make_group(c.shape, per_page + 1);
        show(nullptr, [&](int wait) {
            if (wait == 0) {
                EXPECT_EQ(video.width, c.shape.display_mode == 0 ? 320 : 640);
                for (size_t j = 0; j < c.rows.size(); ++j) {
                    for (size_t i = 0; i < c.columns.size(); ++i) {
                        int r = int(j * c.columns.size() + i);
                        EXPECT_EQ(cell_mismatch(c.columns[i], c.rows[j], r), "");
                    }
                }
                // The label lines of the first MIV start where they should.
                for (size_t l = 0; l < c.first_label_lines.size(); ++l) {
                    int line = c.first_label_lines[l];
                    bool drawn = false;
                    for (int x = c.columns[0]; x < c.columns[0] + c.shape.mw + 2; ++x) {
                        for (int k = 0; k < 7; ++k) {
                            drawn = drawn || headless_pixel(x, line + k) == 9;
                        }
                        // The row above a label line must be free of label colour, while the seven
                        // rows from it must hold some. Together they fix where the text starts,
                        // without relying on the arithmetic in cell_mismatch.
                        EXPECT_NE(headless_pixel(x, line - 1), 9) << x << " " << line;
                    }
                    EXPECT_TRUE(drawn) << line;
                }
            } else {
                // The next page holds the one MIV left, at the first cell.
                EXPECT_EQ(cell_mismatch(c.columns[0], c.rows[0], per_page), "");
                // The second cell was filled on the page before, so background here shows that the
                // old page was cleared.
                EXPECT_EQ(headless_pixel(c.columns[1], c.rows[0]), 0);
            }
            return KEY_SPACE;
        });
        EXPECT_EQ(waits_seen, 2);
        close_group();
    }
}

TEST_F(ContactSheetTest, EachGroupTypeDrawsInItsModeAndColours)
{
    struct Case {
        GroupType type;
        uint8_t display_mode;
        uint8_t bits;
        uint16_t width;
        // Corner of the first cell. Five cells of 110 take 550 of 640, and half of the 90 left is
        // 45; seven take 770 of 800, which gives 15.
        int x0, y0;
    };
    // Cells of 110 x 117 (100 x 80 MIVs, three labels).
    const Case cases[] = {
        {GROUP_GRAY, 1, 8, 640, 45, 24},
        {GROUP_DITHERED, 3, 8, 800, 15, 7},
        {GROUP_COLOR, 0, 16, 640, 45, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // MIVs that kept their aspect ratio sit centred with box colour round them;
        // an alias's "~" is drawn as itself, characters outside the font as the
        // box glyph.
        make_group({c.type, c.display_mode, 100, 80, 10, 10},
                   {{"a.gif", "none", 100, 80, 320, 200},
                    {"tall~1.jpg", "x:y", 41, 80, 41, 80},
                    {"wide.gif", "x", 100, 31, 1000, 310}});
        show(nullptr, [&](int) {
            EXPECT_EQ(video.bits, c.bits);
            EXPECT_EQ(video.width, c.width);
            if (c.type == GROUP_DITHERED) {
                int wrong = 0;
                for (int i = 0; i < 256; ++i) {
                    // Index bits are rrrgggbb. The smaller terms added to green and blue bring
                    // each channel to the DAC's full 63: index 255 has r = 7, g = 7, b = 3 and
                    // gives 63, 56 + 7 and 48 + 14 + 1.
                    int r = i >> 5, g = i >> 2 & 7, b = i & 3;
                    wrong += video.dac[i][0] != 9 * r || video.dac[i][1] != 8 * g + r ||
                             video.dac[i][2] != 16 * b + 2 * r + (g >> 2);
                }
                EXPECT_EQ(wrong, 0) << "entries of the 3:3:2 palette";
            }
            if (c.type == GROUP_GRAY) {
                // The DAC holds six bits a channel, so 200 becomes 50.
                EXPECT_EQ(video.dac[5][0], BOX_COLOUR[0] >> 2);
                EXPECT_EQ(video.dac[9][1], TEXT_COLOUR[1] >> 2);
            }
            for (int r = 0; r < 3; ++r) {
                EXPECT_EQ(cell_mismatch(c.x0 + 110 * r, c.y0, r), "");
            }
            return KEY_ESC;
        });
        EXPECT_EQ(waits_seen, 1);
        close_group();
    }
}

// 320 x 200 with the size label only: 3 x 2 MIVs a page.
const GroupShape SMALL_PAGE = {GROUP_GRAY, 0, 80, 60, 10, 10};
const SetupOptions SIZE_LABEL = {1, 1, 1, 0, 0, 1, 0};

TEST_F(ContactSheetTest, KeysWhileDrawingAndAtPageEnds)
{
    struct Case {
        const char* what;
        int mivs;
        // True passes a table of zeros, which selects nothing. False passes null, for which the
        // whole group is shown.
        bool no_marks;
        std::vector<int> typed_first; // waiting before the show starts
        std::vector<int> page_keys;   // one for each wait
        int files;
    };
    // A page holds six MIVs, so both 12 and 8 make two pages, and a full last page is not followed
    // by an empty one. F9 saves and then waits again on the same page, hence one more key in those
    // rows. A second F9 there counts as any other key: it turns the page and writes no second
    // file.
    const Case cases[] = {
        {"an empty group", 0, false, {}, {}, 0},
        {"a mark table with no mark", 5, true, {}, {}, 0},
        {"an exact multiple of a page", 12, false, {}, {KEY_SPACE, KEY_SPACE}, 0},
        {"a partly filled last page", 8, false, {}, {KEY_SPACE, KEY_SPACE}, 0},
        {"ESC while drawing", 12, false, {KEY_ESC}, {}, 0},
        {"another key while drawing is dropped", 12, false, {'x'}, {KEY_SPACE, KEY_SPACE}, 0},
        {"ESC at a page end", 12, false, {}, {KEY_ESC}, 0},
        {"F9 then ESC", 12, false, {}, {KEY_F9, KEY_ESC}, 1},
        {"F9 then a key", 12, false, {}, {KEY_F9, KEY_SPACE, KEY_SPACE}, 1},
        {"F9 twice goes on", 12, false, {}, {KEY_F9, KEY_F9, KEY_ESC}, 1},
        {"F9 at the last page", 8, false, {}, {KEY_SPACE, KEY_F9, KEY_SPACE}, 1},
    };
    setup = SIZE_LABEL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the count below covers this show alone.
        std::filesystem::remove_all(host("out"));
        make_dir("out");
        make_group(SMALL_PAGE, c.mivs);
        std::vector<uint8_t> marks(size_t(c.mivs) + 1, 0);
        for (int k : c.typed_first) {
            headless_key(k);
        }
        std::string before = screen_now().cells;
        show(c.no_marks ? marks.data() : nullptr, [&](int wait) {
            EXPECT_TRUE(video.graphics) << "wait " << wait;
            // ESC ends a show that waits too often, where an index past the list would be out of
            // range.
            if (size_t(wait) >= c.page_keys.size()) {
                ADD_FAILURE() << "an extra wait";
                return KEY_ESC;
            }
            return c.page_keys[size_t(wait)];
        });
        EXPECT_EQ(waits_seen, int(c.page_keys.size()));
        // Keys typed before the show must have been taken by it, whether they ended it or were
        // dropped.
        EXPECT_TRUE(keyboard_empty());
        EXPECT_FALSE(video.graphics);
        EXPECT_EQ(screen_now().cells, before) << "the text screen comes back";
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(host("out"))) {
            files += entry.path().extension() == ".tga";
        }
        EXPECT_EQ(files, c.files);
        close_group();
    }
}

// PgUp at a page's end shows the page before, also from the partly filled
// last page; on the first page it does nothing and the page waits for
// another key. Pages of the marked MIVs go back the same way.
TEST_F(ContactSheetTest, PgUpShowsThePageBefore)
{
    setup = SIZE_LABEL;
    make_group(SMALL_PAGE, 14); // pages of 6: 0-5, 6-11, 12-13
    struct Case {
        const char* what;
        bool marked; // every MIV but 2 and 9
        std::vector<int> keys;
        std::vector<int> firsts; // the MIV in the first cell at each wait
    };
    const Case cases[] = {
        {"all",
         false,
         {KEY_SPACE, KEY_PGUP, KEY_SPACE, KEY_SPACE, KEY_PGUP, KEY_PGUP, KEY_PGUP, KEY_SPACE,
          KEY_SPACE, KEY_SPACE},
         {0, 6, 0, 6, 12, 6, 0, 0, 6, 12}},
        {"marked", true, {KEY_SPACE, KEY_PGUP, KEY_SPACE, KEY_SPACE}, {0, 7, 0, 7}},
        {"F9 then PgUp", false, {KEY_SPACE, KEY_F9, KEY_PGUP, KEY_ESC}, {0, 6, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> marks(14, 1);
        marks[2] = marks[9] = 0;
        std::vector<int> firsts;
        show(c.marked ? marks.data() : nullptr, [&](int wait) {
            for (int r = 0; r < 14; ++r) {
                if (cell_mismatch(25, 21, r).empty()) {
                    firsts.push_back(r);
                }
            }
            return size_t(wait) < c.keys.size() ? c.keys[size_t(wait)] : KEY_ESC;
        });
        EXPECT_EQ(firsts, c.firsts);
        EXPECT_FALSE(video.graphics);
    }
}

TEST_F(ContactSheetTest, MarkedMivsOnlyAreDrawn)
{
    setup = SIZE_LABEL;
    make_group(SMALL_PAGE, 5);
    // Any value but 0 marks a MIV, as the 7 does. Marked MIVs close up: records 1 and 3 take the
    // first two cells and the third stays empty.
    const uint8_t marks[5] = {0, 1, 0, 7, 0};
    show(marks, [&](int) {
        EXPECT_EQ(cell_mismatch(25, 21, 1), "");
        EXPECT_EQ(cell_mismatch(115, 21, 3), "");
        EXPECT_EQ(headless_pixel(205, 21), 0);
        return KEY_SPACE;
    });
    EXPECT_EQ(waits_seen, 1);
}

TEST_F(ContactSheetTest, F9SavesThePageAsShown)
{
    REQUIRE_IMAGE_READER();
    struct Case {
        GroupType type;
        uint8_t display_mode;
        PageKind kind;
    };
    const Case cases[] = {
        {GROUP_GRAY, 0, PageKind::GREY},
        {GROUP_DITHERED, 0, PageKind::RGB332},
        {GROUP_COLOR, 0, PageKind::HICOLOR},
    };
    setup = SetupOptions{1, 1, 1, 0, 1, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        std::filesystem::remove_all(host("out"));
        make_dir("out");
        make_group({c.type, c.display_mode, 80, 60, 10, 10}, 4);
        show(nullptr, [&](int wait) {
            // The file exists only after the F9 given at wait 0. The page is still on screen at
            // wait 1, so the two can be compared there.
            if (wait == 1) {
                EXPECT_EQ(page_mismatch(read_image(host("out/vl00.tga").string()), c.kind), "");
            }
            return wait == 0 ? KEY_F9 : KEY_SPACE;
        });
        EXPECT_EQ(waits_seen, 2);
        close_group();
    }
}

// The label of an aliased PIC in a saved page: its "~" is a tilde (two
// rows of alternate pixels at mid height), not the box of a character
// outside the font.
TEST_F(ContactSheetTest, AnAliasLabelKeepsItsTildeInTheSavedPage)
{
    REQUIRE_IMAGE_READER();
    setup = SetupOptions{1, 1, 1, 0, 1, 0, 0};
    make_group(SMALL_PAGE, {{"img_2~10.jpg", "none", 80, 60, 4000, 3000}});
    show(nullptr, [](int wait) { return wait == 0 ? KEY_F9 : KEY_SPACE; });
    ReadImage page = read_image(host("out/vl00.tga").string());
    ASSERT_TRUE(page.ok);
    // The box at (25, 21), its label line at 84; the label 55 pixels wide
    // starts at 25 + 2 + 12 and "IMG_2" before the tilde takes 24 of them.
    auto label_at = [&](int x, int y) {
        const uint8_t* corner = &page.rgb[(size_t(21) * page.width + 25) * 3];
        const uint8_t* at = &page.rgb[(size_t(y) * page.width + x) * 3];
        return !std::equal(at, at + 3, corner);
    };
    const char* const tilde[7] = {".....", ".....", ".#.#.", "#.#..", ".....", ".....", "....."};
    for (int k = 0; k < 7; ++k) {
        std::string row;
        for (int j = 0; j < 5; ++j) {
            row += label_at(63 + j, 84 + k) ? '#' : '.';
        }
        EXPECT_EQ(row, tilde[k]) << "row " << k;
    }
    EXPECT_TRUE(label_at(39, 84)) << "the label starts with the I's top";
}

TEST_F(ContactSheetTest, AFailedWriteEndsTheShowWithItsMessage)
{
    setup = SIZE_LABEL;
    make_group(SMALL_PAGE, 12);
    DosFault full;
    full.path_contains = "vl00.tga";
    full.op = DosOp::WRITE;
    // The host's error for a full disk.
    full.host_errno = ENOSPC;
    full.skip = 20;
    full.count = -1;
    dos_inject_fault(full);
    show(nullptr, [&](int wait) {
        if (wait == 1) {
            // The second wait belongs to the message, not to a page, so the screen must be in text
            // mode already.
            EXPECT_FALSE(video.graphics);
            EXPECT_NE(headless_screen().find("Can't write Targa file"), std::string::npos)
                << headless_screen();
        }
        return wait == 0 ? KEY_F9 : KEY_SPACE;
    });
    // Six of the twelve MIVs are still undrawn; going on to their page would have added a third
    // wait.
    EXPECT_EQ(waits_seen, 2) << "the show ends as with ESC";
    EXPECT_FALSE(video.graphics);
    // A complete file would hold an 18-byte header, 256 palette entries of three bytes and 320 x
    // 200 pixels. The partial file stays on disk, as file_size throws for a missing one.
    EXPECT_LT(std::filesystem::file_size(host("out/vl00.tga")), 18u + 768u + 64000u);
}

} // namespace
