// 8.3 names of host entries, and DOS wildcard matching.
#include "platform/detail/dos_names.h"
#include "platform/dos.h"
#include "support/machine.h"
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct AliasCase {
    std::vector<std::string> host_names; // one directory
    std::vector<std::string> shown;      // in the same order
};

TEST(DosNames, ShortNamesAndAliases)
{
    const AliasCase cases[] = {
        {{"photo.gif", "README", "Mixed.Jpg"}, {"PHOTO.GIF", "README", "MIXED.JPG"}},
        {{"a.b.c"}, {"AB~1.C"}},
        {{"holiday picture.jpeg"}, {"HOLIDA~1.JPG"}},
        {{"x.jpe", "y.JFIF", "z.jpg"}, {"X~1.JPG", "Y~1.JPG", "Z.JPG"}},
        {{"shot.png", "Web Picture.webp", "IMG_0001.HEIC", "a.heif", "b.avif", "c.avi", "d.hei"},
         {"SHOT.PNG", "WEBPIC~1.WEB", "IMG_00~1.HEI", "A~1.HEI", "B~1.AVF", "C.AVI", "D.HEI"}},
        // One base with two picture extensions shown alike.
        {{"x.heic", "x.heif"}, {"X~1.HEI", "X~2.HEI"}},
        {{"image.tiff", "archive.tar.gz"}, {"IMAGE~1.TIF", "ARCHIV~1.GZ"}},
        {{".local", ".config", ".jpeg"}, {"LOCAL~1", "CONFIG~1", "JPEG~1"}},
        {{"My Documents", "a+b=c.gif", "caf\xc3\xa9.gif"},
         {"MYDOCU~1", "A_B_C~1.GIF", "CAF__~1.GIF"}},
        // Names alike without regard to case all get aliases, counted in order.
        {{"A.GIF", "a.gif"}, {"A~1.GIF", "A~2.GIF"}},
        {{"longfilename.txt", "longfile_other.txt"}, {"LONGFI~2.TXT", "LONGFI~1.TXT"}},
        // An alias never takes a name that is there already.
        {{"LONGFI~1.TXT", "longfilename.txt"}, {"LONGFI~1.TXT", "LONGFI~2.TXT"}},
        {{"noext.", "...", "toolongname"}, {"NOEXT~1", "_~1", "TOOLON~1"}},
    };
    for (const AliasCase& c : cases) {
        std::vector<std::string> sorted = c.host_names;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> shown = make_83_names(sorted);
        for (size_t i = 0; i < c.host_names.size(); i++) {
            size_t at =
                size_t(std::find(sorted.begin(), sorted.end(), c.host_names[i]) - sorted.begin());
            EXPECT_EQ(shown[at], c.shown[i]) << c.host_names[i];
        }
    }
}

TEST(DosNames, ManyAliasesOfOneBaseStayEightCharacters)
{
    std::vector<std::string> names;
    names.reserve(12);
    for (int i = 0; i < 12; i++) {
        names.push_back("picture number " + std::to_string(100 + i) + ".gif");
    }
    std::vector<std::string> shown = make_83_names(names);
    EXPECT_EQ(shown[0], "PICTUR~1.GIF");
    EXPECT_EQ(shown[8], "PICTUR~9.GIF");
    EXPECT_EQ(shown[9], "PICTU~10.GIF");
    EXPECT_EQ(shown[11], "PICTU~12.GIF");
}

TEST(DosNames, WildcardMatching)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "PHOTO.GIF", true},
        {"*.*", "README", true},
        {"*.gif", "PHOTO.GIF", true},
        {"*.GIF", "photo.gif", true},
        {"*.gif", "PHOTO.GI", false},
        {"*.jpg", "A.JPEG", false},
        {"*", "README", true},
        {"*", "PHOTO.GIF", false},
        {"P?OTO.*", "PHOTO.GIF", true},
        {"?????.GIF", "AB.GIF", true},
        {"AB?.GIF", "ABC.GIF", true},
        {"AB?.GIF", "ABCD.GIF", false},
        {"PH*TO.GIF", "PHAAAA.GIF", true}, // "*" ends the field, as on DOS
        {"README", "README", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.gif", "..", false},
        {"A*.*", "..", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

using DosAliasTest = MachineTest;

TEST_F(DosAliasTest, AliasesWorkAsPathComponents)
{
    make_dir(".local/share/vimbral");
    write_file("Holiday Pictures/beach at dawn.jpeg", "jpeg bytes");
    write_file("Holiday Pictures/Sea.GIF", "gif");
    EXPECT_EQ(dos_chdir("HOLIDA~1"), DOS_OK);
    DosFindData dta{};
    ASSERT_EQ(dos_find_first("*.jpg", 0, &dta), DOS_OK);
    EXPECT_STREQ(dta.name, "BEACHA~1.JPG");
    uint16_t handle = 0;
    ASSERT_EQ(dos_open("beacha~1.jpg", DOS_OPEN_READ, &handle), DOS_OK);
    char bytes[4] = {};
    uint16_t done = 0;
    dos_read(handle, bytes, 4, &done);
    EXPECT_EQ(std::string(bytes, done), "jpeg");
    dos_close(handle);
    // Exact and case-blind host names match too.
    EXPECT_EQ(dos_open("C:\\holiday pictures\\BEACH AT DAWN.JPEG", DOS_OPEN_READ, &handle), DOS_OK);
    dos_close(handle);
    EXPECT_EQ(dos_open("sea.gif", DOS_OPEN_READ, &handle), DOS_OK);
    dos_close(handle);

    std::string home = dos_path_of_host((root / ".local/share/vimbral").string());
    EXPECT_EQ(home, "C:\\LOCAL~1\\SHARE\\VIMBRAL");
    EXPECT_EQ(dos_host_path_of(home.c_str()), (root / ".local/share/vimbral").string());
    EXPECT_EQ(dos_host_path_of((home + "\\SETUP.VL").c_str()),
              (root / ".local/share/vimbral/setup.vl").string());
    EXPECT_EQ(dos_chdir(home.c_str()), DOS_OK);
    char cwd[65];
    dos_getcwd(0, cwd);
    EXPECT_STREQ(cwd, "LOCAL~1\\SHARE\\VIMBRAL");
}

TEST_F(DosAliasTest, OnlyFilesAndDirectoriesAreListed)
{
    write_file("real.gif", "");
    make_dir("dir");
    std::filesystem::create_symlink(host("real.gif"), host("link.gif"));
    std::filesystem::create_symlink(host("gone.gif"), host("broken.gif"));
    ASSERT_EQ(mkfifo(host("pipe.gif").c_str(), 0600), 0);
    std::vector<std::string> names;
    DosFindData dta{};
    for (int e = dos_find_first("*.*", DOS_ATTR_DIRECTORY, &dta); e == DOS_OK;
         e = dos_find_next(&dta)) {
        names.push_back(dta.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DIR", "LINK.GIF", "REAL.GIF"}));
    uint16_t handle = 0;
    EXPECT_EQ(dos_open("PIPE.GIF", DOS_OPEN_READ, &handle), DOSERR_FILE_NOT_FOUND);
}

// "run": a new start of the program, with the aliases remembered in its data
// directory and none in memory.
class DosAliasStoreTest : public DosAliasTest {
  protected:
    void run() const { dos_keep_aliases_in(host("data").string()); }
    // The 8.3 names of C:\PICS and the first byte of each file.
    std::vector<std::string> listing() const
    {
        std::vector<std::string> found;
        DosFindData dta{};
        for (int e = dos_find_first("C:\\PICS\\*.*", 0, &dta); e == DOS_OK;
             e = dos_find_next(&dta)) {
            std::string path = std::string("C:\\PICS\\") + dta.name;
            uint16_t handle = 0;
            char first = '?';
            uint16_t done = 0;
            if (dos_open(path.c_str(), DOS_OPEN_READ, &handle) == DOS_OK) {
                dos_read(handle, &first, 1, &done);
                dos_close(handle);
            }
            found.push_back(std::string(dta.name) + "=" + first);
        }
        return found;
    }
};

TEST_F(DosAliasStoreTest, AnAliasKeepsNamingItsFileInLaterRuns)
{
    make_dir("data");
    write_file("pics/My Photo A.jpg", "A");
    write_file("pics/My Photo C.jpg", "C");
    run();
    EXPECT_EQ(listing(), (std::vector<std::string>{"MYPHOT~1.JPG=A", "MYPHOT~2.JPG=C"}));

    write_file("pics/My Photo B.jpg", "B"); // sorts between them
    run();
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"MYPHOT~1.JPG=A", "MYPHOT~2.JPG=C", "MYPHOT~3.JPG=B"}));

    // A name gone for a while keeps its alias; a new one gets the next.
    std::filesystem::rename(host("pics/My Photo A.jpg"), host("A.jpg"));
    write_file("pics/My Photo D.jpg", "D");
    run();
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"MYPHOT~2.JPG=C", "MYPHOT~3.JPG=B", "MYPHOT~4.JPG=D"}));
    std::filesystem::rename(host("A.jpg"), host("pics/My Photo A.jpg"));
    run();
    EXPECT_EQ(listing(), (std::vector<std::string>{"MYPHOT~1.JPG=A", "MYPHOT~2.JPG=C",
                                                   "MYPHOT~3.JPG=B", "MYPHOT~4.JPG=D"}));
}

TEST_F(DosAliasStoreTest, AStoreThatCannotBeUsedOnlyForgets)
{
    write_file("pics/My Photo A.jpg", "A");
    write_file("pics/My Photo C.jpg", "C");
    // The store's folder is a file: nothing is remembered, all is listed.
    write_file("data/aliases", "not a folder");
    run();
    EXPECT_EQ(listing(), (std::vector<std::string>{"MYPHOT~1.JPG=A", "MYPHOT~2.JPG=C"}));

    // A file cut short, of another folder or empty is passed over.
    std::filesystem::remove(host("data/aliases"));
    run();
    listing(); // writes the store's one file
    std::filesystem::path store = *std::filesystem::directory_iterator(host("data/aliases"));
    std::string whole = read_file(store.lexically_relative(root).string());
    const std::string spoilt[] = {whole.substr(0, whole.size() - 3),
                                  std::string("/elsewhere\0a\0MYPHOT~1.JPG\0", 26), ""};
    for (const std::string& bytes : spoilt) {
        write_file(store.lexically_relative(root).string(), bytes);
        write_file("pics/My Photo B.jpg", "B");
        run();
        EXPECT_EQ(listing().size(), 3u);
        std::filesystem::remove(host("pics/My Photo B.jpg"));
    }
}

} // namespace

TEST(DosNames, KeptAliasesAreGivenAgainBeforeNewOnes)
{
    // "longfile_b" had ~1 alone; "longfile_a" now sorts before it.
    std::vector<std::string> shown =
        make_83_names({"longfile_a.txt", "longfile_b.txt"}, {{"longfile_b.txt", "LONGFI~1.TXT"}});
    EXPECT_EQ(shown[0], "LONGFI~2.TXT");
    EXPECT_EQ(shown[1], "LONGFI~1.TXT");
    // A kept alias now held by a real 8.3 name is not given twice.
    shown = make_83_names({"LONGFI~1.TXT", "longfile_b.txt"}, {{"longfile_b.txt", "LONGFI~1.TXT"}});
    EXPECT_EQ(shown[0], "LONGFI~1.TXT");
    EXPECT_EQ(shown[1], "LONGFI~2.TXT");
    // The alias of a name gone for now is not given to a new one.
    shown = make_83_names({"longfile_c.txt"}, {{"longfile_b.txt", "LONGFI~1.TXT"}});
    EXPECT_EQ(shown[0], "LONGFI~2.TXT");
    // An AVIF listed as .AVI by an older run is shown as a picture now; the
    // old alias goes to no other name, and other kept ones stay.
    shown = make_83_names({"b.avif", "b.avix", "b.jpeg"},
                          {{"b.avif", "B~1.AVI"}, {"b.jpeg", "B~1.JPG"}});
    EXPECT_EQ(shown, (std::vector<std::string>{"B~1.AVF", "B~2.AVI", "B~1.JPG"}));
}
