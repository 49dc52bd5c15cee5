/*
 * Runs command words such as sheet and list inside the test process and checks their exit status,
 * both output streams and the files they write. The fixture looks the word up from the arguments,
 * runs it with streams held in memory and leaves the texts in out and err. Tests first lay out
 * group files, directories and faults on the test machine, then call the word, often several
 * times. Pages written by sheet are compared with those the interactive show saves with F9, and
 * list is checked both as tab-separated lines and as JSON.
 */
#include "display/contact_sheet.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "setup/setup_options.h"
#include "shell/command_words.h"
#include "shell/shell_run.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "support/group_files.h"
#include "targa/targa.h"
#include "textui/keys.h"
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each word that runs replaces out and err, so a test has to check them before its next call.
class WordTest : public ShellTest {
  protected:
    // Runs "vimbral ARGS..." as main does for a word: on the headless host,
    // the word giving the keys. -1 when the arguments name no word.
    int word(const std::vector<std::string>& args)
    {
        // One test may call several words, and a path or prefix given to the last one must not
        // carry over into the next.
        group_path[0] = 0;
        output_path[0] = 0;
        targa_prefix[0] = 0;
        std::vector<std::string> words{"vimbral"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv = argv_of(words);
        const CommandWord* found = command_word(int(words.size()), argv.data());
        // Returns before out and err are assigned, so they still hold the texts of the call
        // before.
        if (!found) {
            return -1;
        }
        char *out_bytes = nullptr, *err_bytes = nullptr;
        size_t out_size = 0, err_size = 0;
        // open_memstream sets the buffer and its size on a flush or close, so both streams are
        // closed before the strings are copied. The buffers belong to the caller, hence the free
        // calls.
        FILE* out_file = open_memstream(&out_bytes, &out_size);
        FILE* err_file = open_memstream(&err_bytes, &err_size);
        headless_on_wait([] { headless_key(command_word_key()); });
        WordRun run{int(words.size()), argv.data(), PROGRAM, "9.8", out_file, err_file};
        int code = run_command_word(*found, run);
        headless_on_wait(nullptr);
        fclose(out_file);
        fclose(err_file);
        out.assign(out_bytes, out_size);
        err.assign(err_bytes, err_size);
        free(out_bytes);
        free(err_bytes);
        return code;
    }

    void write_group(const std::string& name, const GroupHeader& h) const
    {
        write_file("vimbral/" + name + ".grp", group_file(h));
    }

    // The .tga files of a directory by name, with their bytes.
    std::map<std::string, std::string> pages_in(const std::string& dir) const
    {
        // The map sorts by file name, so numbered pages come in the order they were written, which
        // the sheet test relies on for its expected listing.
        std::map<std::string, std::string> pages;
        for (const auto& entry : fs::directory_iterator(host(dir))) {
            if (entry.path().extension() == ".tga") {
                pages[entry.path().filename().string()] =
                    read_file(dir + "/" + entry.path().filename().string());
            }
        }
        return pages;
    }

    std::string err;
};

struct Refused {
    std::vector<std::string> args;
    std::string message; // standard error starts with it
};

// G1 is a readable group, so the cases that name it fail on their other arguments alone. BAD has
// the right file name but not the contents of a group. A refused line prints nothing on standard
// output and writes no page.
TEST_F(WordTest, CommandLinesAWordCannotTakeEndWithStatusTwoAndSayWhy)
{
    write_group("G1", group_header(GROUP_GRAY, 80, 60, 1));
    write_file("vimbral/BAD.grp", "not a group at all, but long enough for a header ...");
    make_dir("out");
    const Refused cases[] = {
        {{"sheet"}, "vimbral sheet: which group? None was named\nUsage: vimbral sheet GROUP"},
        {{"list", "G1", "G2"}, "vimbral list: one group only, not also G2\nUsage:"},
        {{"sheet", "G1", "-x"}, "vimbral sheet: no option -x\nUsage: vimbral sheet"},
        {{"list", "G1", "-t", "out"}, "vimbral list: no option -t\n"},
        {{"sheet", "--json", "G1"}, "vimbral sheet: no option --json\n"},
        {{"sheet", "G1", "-g"}, "vimbral sheet: -g needs a value\n"},
        {{"list", "TOOLONGNAME"}, "vimbral list: TOOLONGNAME is no group name"},
        {{"list", "a.b"}, "vimbral list: a.b is no group name"},
        {{"list", "../G1"}, "vimbral list: ../G1 is no group name"},
        {{"sheet", "G1", "-g", "nope"}, "vimbral sheet: -g nope: no such directory\n"},
        {{"sheet", "G1", "-t", "C:\\NOPE"}, "vimbral sheet: -t C:\\NOPE: no such directory\n"},
        {{"sheet", "G1", "-t", "A:\\"}, "vimbral sheet: -t A:\\: no such directory\n"},
        {{"sheet", "G1", "-f", "a b"}, "vimbral sheet: -f a b: not a plain file name prefix\n"},
        {{"list", "G2"}, "vimbral list: no group G2 in " + host("vimbral").string() + "\n"},
        {{"list", "BAD"},
         "vimbral list: " + host("vimbral/BAD.grp").string() +
             " is not a group file, or cannot be read\n"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(word(c.args), WORD_FAILED);
        // rfind from position 0 can match only at the start, so this tests how err begins.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_EQ(out, "");
    }
    EXPECT_TRUE(pages_in("out").empty());
}

// An option before the word, or a capital letter in it, means that no word is found and word
// returns -1. The version printed is the one given in WordRun.
TEST_F(WordTest, OnlyTheFirstArgumentNamesAWord)
{
    EXPECT_EQ(word({"-g", "sheet"}), -1);
    EXPECT_EQ(word({"/v"}), -1);
    EXPECT_EQ(word({"Sheet"}), -1);
    EXPECT_EQ(word({"--version"}), WORD_DONE);
    EXPECT_EQ(out, "vimbral 9.8\n");
    // --help after a word, with no data directory needed.
    for (const auto& args : {std::vector<std::string>{"--help"}, {"list", "--help"}}) {
        EXPECT_EQ(word(args), WORD_DONE);
        EXPECT_EQ(out.rfind("Usage: vimbral [-v] [-g path] [-t path] [-f filename]\n", 0), 0u);
        EXPECT_NE(out.find("vimbral sheet GROUP [-g path] [-t path] [-f prefix]"),
                  std::string::npos);
        EXPECT_NE(out.find("vimbral list GROUP [-g path] [--json]"), std::string::npos);
        EXPECT_EQ(err, "");
    }
}

// The group shown as the interactive program shows it, with F9 at each
// page end.
void show_with_f9(const char* name)
{
    EXPECT_TRUE(open_group(name));
    bool saved = false;
    headless_on_wait([&] {
        // Each page end takes two waits: the first gets F9 to save the page, the second a space to
        // go on. The flag flips at each wait to tell them apart.
        headless_key(saved ? int(' ') : KEY_F9);
        saved = !saved;
    });
    show_group(nullptr);
    headless_on_wait(nullptr);
    close_group();
}

// Sheet has to give the same files as the interactive show, byte for byte. At six MIVs a page, 7
// need two pages, 12 fill exactly two, 1 needs one and 0 gives none. The empty group still ends
// with WORD_DONE, but says on standard error that no page was written.
TEST_F(WordTest, SheetWritesEveryPageAsF9WritesIt)
{
    make_dir("out");
    make_dir("f9");
    // 320 x 200 with three label lines: six 80 x 60 MIVs a page.
    struct Case {
        GroupType type;
        int count, pages;
    };
    const Case cases[] = {
        {GROUP_GRAY, 7, 2}, {GROUP_DITHERED, 12, 2}, {GROUP_COLOR, 1, 1}, {GROUP_GRAY, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.count);
        fs::remove_all(host("out"));
        fs::remove_all(host("f9"));
        make_dir("out");
        make_dir("f9");
        GroupHeader h = group_header(c.type, 80, 60, uint16_t(c.count));
        // Colours set in the header, so that the comparison of the pages covers them as well.
        h.text_color[0] = 200;
        h.box_color[2] = 90;
        write_group("G1", h);

        ASSERT_EQ(word({"sheet", "-t", host("out").string(), "G1"}), WORD_DONE) << err;
        std::map<std::string, std::string> pages = pages_in("out");
        EXPECT_EQ(int(pages.size()), c.pages);
        std::string listed;
        for (const auto& [file, bytes] : pages) {
            listed += host("out/" + file).string() + "\n";
        }
        EXPECT_EQ(out, listed) << "each file written is named on standard output";
        EXPECT_EQ(err, c.count ? "" : "vimbral sheet: group G1 has no MIVs: no page written\n");

        // The same setup, the interactive show, F9 at each page end.
        startup(PROGRAM, false);
        snprintf(output_path, sizeof output_path, "C:\\F9");
        show_with_f9("G1");
        shutdown();
        // Comparing the maps checks the file names too, so both ways must number their pages
        // alike.
        EXPECT_EQ(pages_in("f9"), pages);
    }
}

// 13 MIVs make pages of 6, 6 and 1. With 00 and 02 taken, they go to 01, 03 and 04, filling the
// gap first.
TEST_F(WordTest, SheetTakesTheFreeNumbersAndNeverOverwrites)
{
    make_dir("out");
    write_group("G1", group_header(GROUP_GRAY, 80, 60, 13)); // three pages
    write_file("out/vl00.tga", "mine");
    write_file("out/vl02.tga", "mine too");
    ASSERT_EQ(word({"sheet", "G1", "-t", "C:\\OUT", "-f", "vl"}), WORD_DONE) << err;
    EXPECT_EQ(read_file("out/vl00.tga"), "mine");
    EXPECT_EQ(read_file("out/vl02.tga"), "mine too");
    EXPECT_EQ(out, host("out/vl01.tga").string() + "\n" + host("out/vl03.tga").string() + "\n" +
                       host("out/vl04.tga").string() + "\n");

    // With two names left, the third page stops the sheet.
    for (int n = 0; n < 100; ++n) {
        char name[16];
        snprintf(name, sizeof name, "out/ab%02d.tga", n);
        // Only 40 and 99 stay free, so pages 1 and 2 take them and page 3 finds no name. The run
        // then fails, but the two pages written remain and are listed.
        if (n != 40 && n != 99) {
            write_file(name, "taken");
        }
    }
    EXPECT_EQ(word({"sheet", "G1", "-t", "C:\\OUT", "-f", "ab"}), WORD_FAILED);
    EXPECT_EQ(err, "vimbral sheet: page 3: ab00.tga to ab99.tga are all taken in " +
                       host("out").string() + "\n");
    EXPECT_EQ(out, host("out/ab40.tga").string() + "\n" + host("out/ab99.tga").string() + "\n");
    // A page of 320 x 200 has 64000 pixels of one byte each, so a file longer than that holds the
    // whole page and a header.
    EXPECT_GT(read_file("out/ab99.tga").size(), 64000u);
}

// No -f is given, so the names start with vl. Page 1 is written and listed, page 2 meets the full
// disk, and page 3 is not tried: vl02.tga must not exist. Only finished pages appear on standard
// output.
TEST_F(WordTest, ASheetPageThatCannotBeWrittenEndsTheRunWithStatusTwo)
{
    make_dir("out");
    write_group("G1", group_header(GROUP_GRAY, 80, 60, 13));
    DosFault full;
    full.path_contains = "vl01.tga";
    full.op = DosOp::WRITE;
    full.host_errno = ENOSPC;
    full.count = -1;
    dos_inject_fault(full);
    EXPECT_EQ(word({"sheet", "G1", "-t", "C:\\OUT"}), WORD_FAILED);
    EXPECT_EQ(out, host("out/vl00.tga").string() + "\n");
    EXPECT_EQ(err, "vimbral sheet: page 2 could not be written as " +
                       host("out/vl01.tga").string() + "\n");
    EXPECT_FALSE(fs::exists(host("out/vl02.tga")));
}

// The fields are number, name, real name, folder, picture size, MIV size and disk. Real name and
// folder are empty here, and null in JSON, as no alias is known. The widths differ for each
// record, so values taken from a neighbour would show: record 2 has 4001x3000 and 99x80.
TEST_F(WordTest, ListGivesEveryMivOnALineOfTabSeparatedFields)
{
    GroupHeader h = group_header(GROUP_DITHERED, 100, 80, 3);
    std::string file = group_header_bytes(h);
    const char* names[] = {"a.gif", "tab\tand\\.jpg", "c.png"};
    for (int i = 0; i < 3; ++i) {
        MivHeader m = miv_header(names[i], i == 2 ? "none" : "MYDISK");
        m.image_width = uint8_t(100 - i);
        m.image_height = 80;
        m.pic_width = uint16_t(4000 + i);
        m.pic_height = 3000;
        file += miv_record(h, m, char(i));
    }
    write_file("vimbral/G1.grp", file);
    // The group is named in small letters here although its file is G1.grp.
    ASSERT_EQ(word({"list", "g1"}), WORD_DONE) << err;
    EXPECT_EQ(out, "1\ta.gif\t\t\t4000x3000\t100x80\tMYDISK\n"
                   "2\ttab\\tand\\\\.jpg\t\t\t4001x3000\t99x80\tMYDISK\n"
                   "3\tc.png\t\t\t4002x3000\t98x80\tnone\n");
    EXPECT_EQ(err, "");

    ASSERT_EQ(word({"list", "--json", "G1"}), WORD_DONE) << err;
    EXPECT_EQ(out.rfind("{\"group\": \"G1\", \"type\": \"dithered\", \"miv_width\": 100, "
                        "\"miv_height\": 80,\n \"mivs\": [\n  {\"number\": 1, \"name\": \"a.gif\", "
                        "\"real_name\": null, \"folder\": null, \"places\": [], \"pic_width\": "
                        "4000, \"pic_height\": 3000, \"image_width\": 100, \"image_height\": 80, "
                        "\"disk\": \"MYDISK\"},\n",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find("\"name\": \"tab\\u0009and\\\\.jpg\""), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("}\n ]}\n")) << out;

    // Without MIVs the plain listing is empty, while the JSON still describes the group and holds
    // an empty array.
    write_group("EMPTY", group_header(GROUP_GRAY, 80, 60, 0));
    ASSERT_EQ(word({"list", "EMPTY"}), WORD_DONE);
    EXPECT_EQ(out, "");
    ASSERT_EQ(word({"list", "EMPTY", "--json"}), WORD_DONE);
    EXPECT_EQ(out, "{\"group\": \"EMPTY\", \"type\": \"gray\", \"miv_width\": 80, "
                   "\"miv_height\": 60,\n \"mivs\": []}\n");
}

// The disk label narrows down the folders an alias may stand for. On TESTDISK summer~1.jpg fits
// two folders with the same long name, so the real name is given but no folder. On the stick only
// one folder fits, so both are given. winter~1.jpg has a different long name in each folder, so
// neither is given, and JSON lists both places. plain.jpg has no alias at all.
TEST_F(WordTest, ListNamesTheFolderWhereTheAliasStoreLeavesOnlyOne)
{
    fs::path stick = make_temp_drive("vimbral-stick");
    ASSERT_FALSE(stick.empty());
    // The PIC panel stores a label without its dots; DOS shows one of 11
    // letters with a dot after the eighth.
    dos_set_drives({DriveEntry{'C', root.string(), "TESTDISK"},
                    DriveEntry{'D', stick.string(), "MYSTICKDISK"}});
    dos_keep_aliases_in(host("vimbral").string());
    for (const char* folder : {"pics/one", "pics/two"}) {
        write_file(std::string(folder) + "/Summer holiday.jpg", "x");
    }
    fs::create_directories(stick / "three");
    std::ofstream(stick / "three/Summer holiday.jpg") << "x";
    write_file("pics/one/Winter evening.jpg", "x");
    write_file("pics/two/Winter morning.jpg", "x");
    // Listing each folder hands out its aliases, which the store keeps.
    for (const char* pattern : {"C:\\PICS\\ONE\\*.*", "C:\\PICS\\TWO\\*.*", "D:\\THREE\\*.*"}) {
        DosFindData found{};
        // The first entry comes from this call and the others from the loop, whose body is empty
        // because only the listing itself matters.
        ASSERT_EQ(dos_find_first(pattern, 0, &found), DOS_OK);
        while (dos_find_next(&found) == DOS_OK) {
        }
    }

    GroupHeader h = group_header(GROUP_GRAY, 72, 54, 4);
    std::string file = group_header_bytes(h);
    struct Miv {
        const char* name;
        const char* disk;
    };
    // SUMMER~1.JPG is in three folders, one of them on the stick;
    // WINTER~1.JPG stands for another picture in each folder.
    const Miv mivs[] = {{"summer~1.jpg", "TESTDISK"},
                        {"summer~1.jpg", "MYSTICKDISK"},
                        {"winter~1.jpg", "TESTDISK"},
                        {"plain.jpg", "TESTDISK"}};
    for (const Miv& m : mivs) {
        file += miv_record(h, miv_header(m.name, m.disk), 'x');
    }
    write_file("vimbral/G1.grp", file);

    // A fresh run, as the word is: only what the store kept.
    dos_keep_aliases_in(host("vimbral").string());
    ASSERT_EQ(word({"list", "G1"}), WORD_DONE) << err;
    std::string one = host("pics/one").string(), two = host("pics/two").string();
    EXPECT_EQ(out, "1\tsummer~1.jpg\tSummer holiday.jpg\t\t0x0\t0x0\tTESTDISK\n"
                   "2\tsummer~1.jpg\tSummer holiday.jpg\t" +
                       (stick / "three").string() +
                       "\t0x0\t0x0\tMYSTICKDISK\n"
                       "3\twinter~1.jpg\t\t\t0x0\t0x0\tTESTDISK\n"
                       "4\tplain.jpg\t\t\t0x0\t0x0\tTESTDISK\n");

    ASSERT_EQ(word({"list", "G1", "--json"}), WORD_DONE) << err;
    EXPECT_NE(out.find("\"real_name\": \"Summer holiday.jpg\", \"folder\": null, \"places\": "
                       "[{\"folder\": \"" +
                       one + "\", \"name\": \"Summer holiday.jpg\"}, {\"folder\": \"" + two +
                       "\", \"name\": \"Summer holiday.jpg\"}]"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"real_name\": null, \"folder\": null, \"places\": [{\"folder\": \"" + one +
                       "\", \"name\": \"Winter evening.jpg\"}, {\"folder\": \"" + two +
                       "\", \"name\": \"Winter morning.jpg\"}]"),
              std::string::npos)
        << out;
    fs::remove_all(stick);
}

// MIV 1 was read without trouble, yet out must be empty: a listing is printed only once the whole
// group has been read, so nobody takes a part of it for all.
TEST_F(WordTest, AGroupThatCannotBeReadWholeListsNothing)
{
    write_group("G1", group_header(GROUP_GRAY, 80, 60, 3));
    DosFault bad;
    bad.path_contains = "G1.grp";
    bad.op = DosOp::READ;
    bad.host_errno = EIO;
    bad.skip = 2; // the header and the first MIV are read
    bad.count = -1;
    dos_inject_fault(bad);
    EXPECT_EQ(word({"list", "G1"}), WORD_FAILED);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "vimbral list: MIV 2 of G1 cannot be read\n");
}

} // namespace
