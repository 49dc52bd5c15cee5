// The PIC panel's list, header and row texts.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "support/dos_touches.h"
#include "textui/keys.h"
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using PicListTest = PicPanelTest;

TEST_F(PicListTest, EmptyRootWithoutLabelShowsNoneAndNoRows)
{
    // An empty label stands for a drive without one. The root has no ".." entry either, so with no
    // files the count is really 0.
    dos_set_drives({DriveEntry{'C', root.string(), ""}});
    dos_set_current_host_dir(root.string());
    draw_pic_panel();
    EXPECT_EQ(pic_list.count, 0);
    EXPECT_EQ(headless_text(2, 2, 20, 3), "C:\\                 \n"
                                          "[none]              \n"
                                          "────────────────────");
    EXPECT_EQ(headless_attr(2, 4), 0x08);
    EXPECT_EQ(headless_text(2, 5, 20, 1), std::string(20, ' '));
}

// The twelve letters of PICTURES2024 are cut to the eleven of an 8.3 name, PICTURES.202, and the
// dot between the two parts is not shown.
TEST_F(PicListTest, LabelLosesItsDots)
{
    struct Case {
        const char* label;
        const char* shown;
    } cases[] = {{"PICS01", "[PICS01]"}, {"PICTURES2024", "[PICTURES202]"}, {"", "[none]"}};
    for (const Case& c : cases) {
        dos_set_drives({DriveEntry{'C', root.string(), c.label}});
        dos_set_current_host_dir(root.string());
        draw_pic_panel();
        // The row is padded to 20 columns, so only as many characters as the expected text has are
        // compared.
        EXPECT_EQ(headless_text(2, 3, 20, 1).substr(0, std::string(c.shown).size()), c.shown)
            << c.label;
    }
}

// Past the 200 places of the far block the list goes on: a folder of 251
// entries lists them all, directories first.
TEST_F(PicListTest, DirectoriesComeFirstAndTheListGoesOnPastTwoHundred)
{
    // The numbers are padded with zeros so that name order is number order, which the indexes
    // below rely on: directories at 0 to 149, GIFs at 150 to 249, the JPEG at 250. Place 200 thus
    // falls among the GIFs, at p050.gif.
    for (int i = 0; i < 150; ++i) {
        char name[16];
        snprintf(name, sizeof name, "D%03d", i);
        make_dir(name);
    }
    for (int i = 0; i < 100; ++i) {
        char name[16];
        snprintf(name, sizeof name, "P%03d.GIF", i);
        write_file(name, "GIF");
    }
    write_file("LAST.JPG", "jpeg");
    draw_pic_panel();
    ASSERT_EQ(pic_list.count, 251);
    EXPECT_EQ(pic_left_out, 0);
    std::vector<std::string> listed = names();
    EXPECT_EQ(listed[0], "D000");
    EXPECT_EQ(listed[149], "D149");
    EXPECT_EQ(listed[150], "p000.gif");
    EXPECT_EQ(listed[249], "p099.gif");
    EXPECT_EQ(listed[250], "last.jpg");
    for (int i = 0; i < 251; ++i) {
        EXPECT_EQ(pic_entry(i).kind, i < 150   ? PIC_KIND_DIR
                                     : i < 250 ? PIC_KIND_GIF
                                               : PIC_KIND_JPEG)
            << i;
        EXPECT_EQ(pic_list.marks[i], i < 150 ? MARK_NEVER : MARK_OFF) << i;
    }
    // Nine columns for the name and its space, three for the extension and eight for the size,
    // here the 4 bytes of "jpeg".
    EXPECT_EQ(rows()[250], "last     jpg       4");
}

TEST_F(PicListTest, GifsBeforeJpegsWhateverTheirNames)
{
    make_dir("sub");
    write_file("a.jpg", "x");
    write_file("b.jpeg", "x");
    write_file("z.gif", "x");
    write_file("notes.txt", "x");
    draw_pic_panel();
    // The kind outranks the name, so z.gif precedes a.jpg. The four-letter extension of b.jpeg
    // does not fit 8.3, which gives it the alias b~1.jpg; notes.txt is no picture and is absent.
    EXPECT_EQ(names(), (std::vector<std::string>{"SUB", "z.gif", "a.jpg", "b~1.jpg"}));
}

// PNG, WebP and HEIF follow in turn; a HEIF's .HEI and .AVF files are one
// kind in name order (where the list fills up among them, the big folders'
// tests show).
TEST_F(PicListTest, NewKindsFollowJpegsKindByKind)
{
    // Written out of order on purpose, so that the order of creation cannot pass for the list's.
    // Neither a.tiff nor notes.txt is listed.
    for (const char* name : {"b.avif", "a.heic", "c.HEI", "z.png", "m.webp", "y.gif", "x.jpg",
                             "a.tiff", "notes.txt"}) {
        write_file(name, "x");
    }
    draw_pic_panel();
    EXPECT_EQ(names(), (std::vector<std::string>{"y.gif", "x.jpg", "z.png", "m~1.web", "a~1.hei",
                                                 "b~1.avf", "c.hei"}));
    std::vector<int> kinds;
    kinds.reserve(size_t(pic_list.count));
    for (int i = 0; i < pic_list.count; ++i) {
        kinds.push_back(pic_entry(i).kind);
    }
    // The names alone would not show that .hei and .avf entries share one kind; the last three
    // values do.
    EXPECT_EQ(kinds, (std::vector<int>{PIC_KIND_GIF, PIC_KIND_JPEG, PIC_KIND_PNG, PIC_KIND_WEBP,
                                       PIC_KIND_HEIF, PIC_KIND_HEIF, PIC_KIND_HEIF}));
}

TEST_F(PicListTest, RowTexts)
{
    make_dir("photos");
    write_file("photos/PHOTO.GIF", std::string(512, 'x'));
    std::string large;
    // A size of eight digits fills its field entirely, so in the row it follows the extension
    // without a space.
    large.resize(12345678, 'x');
    write_file("photos/LONGNAME.JPG", large);
    dos_set_current_host_dir(host("photos").string());
    draw_pic_panel();
    // A directory's row stops after the extension's column, 12 characters in all, and has no size.
    EXPECT_EQ(rows(), (std::vector<std::string>{"..          ", "photo    gif     512",
                                                "longname jpg12345678"}));
    // The list pads every row to its 20 columns.
    EXPECT_EQ(headless_text(2, 5, 20, 3), "..                  \n"
                                          "photo    gif     512\n"
                                          "longname jpg12345678");
}

TEST_F(PicListTest, LongDirectoryIsShortenedToTwentyColumns)
{
    struct Case {
        const char* dir;
        const char* shown;
    } cases[] = {{"ABCDEFGH/IJKLMNOP/QRSTU", "C:\\...IJKLMNOP\\QRSTU"},
                 {"ABCDEFGH/IJKLMNO/Q", "C:\\...EFGH\\IJKLMNO\\Q"},
                 {"ABCDEFGH/IJKLMNOP", "C:\\ABCDEFGH\\IJKLMNOP"}};
    for (const Case& c : cases) {
        make_dir(c.dir);
        dos_set_current_host_dir(host(c.dir).string());
        draw_pic_panel();
        EXPECT_EQ(headless_text(2, 2, 20, 1), c.shown) << c.dir;
    }
}

// However many kinds the list looks for, entering a directory reads it once
// and stats each of its entries once; each listing after reads it anew and
// sees what changed meanwhile.
TEST_F(PicListTest, AListingReadsItsDirectoryOnceAndTheNextOneAnew)
{
    make_dir("PICS/SUB");
    const char* const files[] = {"a.gif",  "b.jpg",  "Camera shot.jpeg", "d.png",
                                 "e.webp", "f.heic", "g.avif",           "notes.txt"};
    for (const char* name : files) {
        write_file(std::string("PICS/") + name, "x");
    }
    draw_pic_panel();
    ASSERT_EQ(names(), std::vector<std::string>{"PICS"});
    std::string pics = host("PICS").string();
    // Made after the root has been listed, so the counts cover only the entering of PICS.
    DosTouches touches;
    press(KEY_ENTER);
    EXPECT_EQ(names(), (std::vector<std::string>{"..", "SUB", "a.gif", "b.jpg", "camera~1.jpg",
                                                 "d.png", "e~1.web", "f~1.hei", "g~1.avf"}));
    EXPECT_EQ(touches.count(DosTouch::READ_DIR, pics), 1);
    EXPECT_EQ(touches.count(DosTouch::STAT, host("PICS/SUB").string()), 1);
    for (const char* name : files) {
        EXPECT_EQ(touches.count(DosTouch::STAT, host(std::string("PICS/") + name).string()), 1)
            << name;
    }

    struct Change {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the directory is handed
        // in as an argument.
        void (*make)(const std::filesystem::path& pics);
        std::vector<std::string> listed;
    };
    // The changes build on each other in one directory: c.gif, added by the first, is still
    // expected in the lists of the other two. Reordering the cases would break their lists.
    const Change changes[] = {
        {"a picture added",
         [](const std::filesystem::path& dir) { std::ofstream(dir / "c.gif") << "x"; },
         {"..", "SUB", "a.gif", "c.gif", "b.jpg", "camera~1.jpg", "d.png", "e~1.web", "f~1.hei",
          "g~1.avf"}},
        {"pictures removed",
         [](const std::filesystem::path& dir) {
             std::filesystem::remove(dir / "a.gif");
             std::filesystem::remove(dir / "Camera shot.jpeg");
         },
         {"..", "SUB", "c.gif", "b.jpg", "d.png", "e~1.web", "f~1.hei", "g~1.avf"}},
        {"a directory removed and one made",
         [](const std::filesystem::path& dir) {
             // This removes a directory only when it is empty, as SUB is.
             std::filesystem::remove(dir / "SUB");
             std::filesystem::create_directory(dir / "NEW");
         },
         {"..", "NEW", "c.gif", "b.jpg", "d.png", "e~1.web", "f~1.hei", "g~1.avf"}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make(host("PICS"));
        // Cleared for each change; otherwise the reads would add up and the count of 1 would hold
        // only for the first.
        touches.clear();
        list_pics(); // as F2 to the same drive and a deletion do
        EXPECT_EQ(names(), change.listed);
        EXPECT_EQ(touches.count(DosTouch::READ_DIR, pics), 1);
    }
    // Up and back in again: entering reads the directory anew.
    write_file("PICS/h.gif", "x");
    // The first Enter is on "..", the top row, and leads to the root; the second goes back into
    // PICS, its only entry.
    press(KEY_ENTER);
    ASSERT_EQ(names(), std::vector<std::string>{"PICS"});
    touches.clear();
    press(KEY_ENTER);
    // Index 3 comes after "..", NEW and c.gif: the new GIF is sorted in among its kind, ahead of
    // b.jpg.
    EXPECT_EQ(names()[3], "h.gif");
    EXPECT_EQ(touches.count(DosTouch::READ_DIR, pics), 1);
}

TEST_F(PicListTest, NoMemoryForTheEntriesEndsTheProgram)
{
    // Too little for the list's entries, so drawing the panel has to give up. The exit reaches the
    // test as a HeadlessExit exception, which lets it check the exit code and carry on.
    limit_far_heap(3000);
    // Empties what was printed so far, so that the comparison at the end sees the message alone.
    headless_take_stdout();
    try {
        draw_pic_panel();
        // Reached only if drawing returns normally, which would mean that the lack of memory went
        // unnoticed.
        FAIL() << "the program went on";
    } catch (const HeadlessExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(headless_take_stdout(), "Not enough memory\n");
}

} // namespace
