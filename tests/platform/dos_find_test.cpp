// Directory searches: attributes, patterns, order, volume labels.
#include "platform/dos.h"
#include "support/machine.h"
#include <string>
#include <vector>

namespace {

// Fills a test disk with host files, searches it through the DOS calls and checks the 8.3 names,
// data and error codes that come back. A search starts with dos_find_first and goes on with
// dos_find_next on the same DosFindData, which holds its place. find_all gathers a whole search
// into a list; tests that need error codes or two searches at once make the calls themselves.
class DosFindTest : public MachineTest {
  protected:
    // Every name a search gives, in order.
    std::vector<std::string> find_all(const char* pattern, uint8_t attrib)
    {
        std::vector<std::string> names;
        DosFindData dta{};
        // Any error ends the loop, so a missing directory gives the same empty list as a pattern
        // without matches.
        for (int error = dos_find_first(pattern, attrib, &dta); error == DOS_OK;
             error = dos_find_next(&dta)) {
            names.push_back(dta.name);
        }
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(DosFindTest, AttributesChooseWhatIsListed)
{
    make_dir("zoo");
    make_dir("Album");
    write_file("b.gif", "GIF89a");
    write_file("a.jpg", "");
    write_file("readme", "text");
    write_file("Album/x.gif", "");
    EXPECT_EQ(find_all("*.*", 0), (Names{"A.JPG", "B.GIF", "README"}));
    // The directory bit adds directories to the plain files instead of choosing them alone, and
    // both are sorted together by name.
    EXPECT_EQ(find_all("*.*", DOS_ATTR_DIRECTORY),
              (Names{"A.JPG", "ALBUM", "B.GIF", "README", "ZOO"}));
    EXPECT_EQ(find_all("*.gif", 0), (Names{"B.GIF"}));
    EXPECT_EQ(find_all("*.JPG", 0), (Names{"A.JPG"}));
    // Without a dot the pattern asks for a blank extension, so only README fits.
    EXPECT_EQ(find_all("*", 0), (Names{"README"}));
    EXPECT_EQ(find_all("?.*", 0), (Names{"A.JPG", "B.GIF"}));
    // A subdirectory has "." and ".." first; a root has neither.
    EXPECT_EQ(find_all("ALBUM\\*.*", DOS_ATTR_DIRECTORY), (Names{".", "..", "X.GIF"}));
    EXPECT_EQ(find_all("album/*.gif", DOS_ATTR_DIRECTORY), (Names{"X.GIF"}));
    // Without the directory bit "." and ".." are left out too.
    EXPECT_EQ(find_all("C:\\ALBUM\\*.*", 0), (Names{"X.GIF"}));
}

TEST_F(DosFindTest, FoundDataDescribesTheEntry)
{
    make_dir("dir");
    write_file("photo.gif", std::string(512, 'x'));
    DosFindData dta{};
    ASSERT_EQ(dos_find_first("PHOTO.GIF", 0, &dta), DOS_OK);
    EXPECT_STREQ(dta.name, "PHOTO.GIF");
    EXPECT_EQ(dta.size, 512u);
    EXPECT_EQ(dta.attrib, DOS_ATTR_ARCHIVE);
    // The bits from 9 up count years from 1980, so 2020 gives 40.
    EXPECT_GE(dta.date >> 9, 40); // 2020 or later
    EXPECT_EQ(dos_find_next(&dta), DOSERR_NO_MORE_FILES);
    ASSERT_EQ(dos_find_first("DIR", DOS_ATTR_DIRECTORY, &dta), DOS_OK);
    EXPECT_EQ(dta.attrib, DOS_ATTR_DIRECTORY);
    // DIR exists, but without the directory bit it counts as no match; only a missing directory in
    // the path has an error of its own.
    EXPECT_EQ(dos_find_first("DIR", 0, &dta), DOSERR_NO_MORE_FILES);
    EXPECT_EQ(dos_find_first("*.TGA", 0, &dta), DOSERR_NO_MORE_FILES);
    EXPECT_EQ(dos_find_first("NODIR\\*.*", 0, &dta), DOSERR_PATH_NOT_FOUND);
}

TEST_F(DosFindTest, VolumeLabelAlone)
{
    write_file("a.gif", "");
    EXPECT_EQ(find_all("*.*", DOS_ATTR_VOLUME), (Names{"TESTDISK"}));
    dos_set_drives({DriveEntry{'C', root.string(), "Holiday 2023x"}});
    // The first 11 characters are "HOLIDAY 202"; the space is the eighth, so the dot comes after
    // it.
    EXPECT_EQ(find_all("*.*", DOS_ATTR_VOLUME), (Names{"HOLIDAY .202"})); // 11 characters, as 8.3
    dos_set_drives({DriveEntry{'C', root.string(), ""}});
    DosFindData dta{};
    EXPECT_EQ(dos_find_first("*.*", DOS_ATTR_VOLUME, &dta), DOSERR_NO_MORE_FILES);
}

TEST_F(DosFindTest, InterleavedSearchesKeepTheirPlace)
{
    make_dir("sub");
    write_file("a.gif", "");
    write_file("b.gif", "");
    write_file("sub/c.jpg", "");
    write_file("sub/d.jpg", "");
    // Each search has its own DosFindData, so stepping one must not move the other, even in
    // another directory.
    DosFindData outer{}, inner{};
    ASSERT_EQ(dos_find_first("*.GIF", 0, &outer), DOS_OK);
    ASSERT_EQ(dos_find_first("SUB\\*.JPG", 0, &inner), DOS_OK);
    EXPECT_STREQ(outer.name, "A.GIF");
    EXPECT_STREQ(inner.name, "C.JPG");
    ASSERT_EQ(dos_find_next(&outer), DOS_OK);
    ASSERT_EQ(dos_find_next(&inner), DOS_OK);
    EXPECT_STREQ(outer.name, "B.GIF");
    EXPECT_STREQ(inner.name, "D.JPG");
    EXPECT_EQ(dos_find_next(&outer), DOSERR_NO_MORE_FILES);
    // A finished search stays finished when asked again.
    EXPECT_EQ(dos_find_next(&outer), DOSERR_NO_MORE_FILES);
    DosFindData never{};
    // An id set by hand, with no dos_find_first behind it, is answered like a finished search.
    never.search_id = 12345;
    EXPECT_EQ(dos_find_next(&never), DOSERR_NO_MORE_FILES);
}

} // namespace

namespace {

// Each entry a search gives with its long name: "8.3 name=long name".
std::vector<std::string> long_names(const char* pattern, uint8_t attrib)
{
    std::vector<std::string> names;
    DosFindData dta{};
    for (int error = dos_find_first(pattern, attrib, &dta); error == DOS_OK;
         error = dos_find_next(&dta)) {
        char real[64];
        // Must come before the next dos_find_next, as it answers for the entry dta holds now.
        // EXPECT is used because ASSERT cannot return from a function that gives a value.
        EXPECT_EQ(dos_found_long_name(&dta, real, sizeof real), DOS_OK) << dta.name;
        names.push_back(std::string(dta.name) + "=" + real);
    }
    char after[8] = "x";
    EXPECT_EQ(dos_found_long_name(&dta, after, sizeof after), DOSERR_NO_MORE_FILES);
    EXPECT_STREQ(after, "");
    return names;
}

} // namespace

// The name on the disk beside each 8.3 name: the host name in code page
// 437, "?" for what code page 437 lacks, for a control code and for a byte
// that is no UTF-8; "." and ".." and a volume label as they are found.
TEST_F(DosFindTest, EachFoundEntryHasItsLongName)
{
    dos_set_drives({DriveEntry{'C', root.string(), "PHOTOS"}});
    make_dir("Holiday Photos");
    for (const char* name :
         {"photo.gif", "IMG_20240601_123456.jpg", "\xc3\x89t\xc3\xa9.gif",
          "smile \xf0\x9f\x98\x80.gif", "bad\xff.gif", "tab\tname.gif", "over\xc0\xaflong.gif"}) {
        write_file(name, "x");
    }
    // Sorted by 8.3 name, where "_" comes after the letters. An accented letter takes two UTF-8
    // bytes and so two "_" in the alias, but is one byte in code page 437. The four-byte smile
    // gives one "?", while the two invalid bytes in "over" give one each.
    EXPECT_EQ(long_names("*.*", DOS_ATTR_DIRECTORY),
              (Names{"BAD_~1.GIF=bad?.gif", "HOLIDA~1=Holiday Photos",
                     "IMG_20~1.JPG=IMG_20240601_123456.jpg", "OVER__~1.GIF=over??long.gif",
                     "PHOTO.GIF=photo.gif", "SMILE_~1.GIF=smile ?.gif", "TAB_NA~1.GIF=tab?name.gif",
                     "__T__~1.GIF=\x90t\x82.gif"}));
    EXPECT_EQ(long_names("HOLIDA~1\\*.*", DOS_ATTR_DIRECTORY), (Names{".=.", "..=.."}));
    EXPECT_EQ(long_names("*.*", DOS_ATTR_VOLUME), (Names{"PHOTOS=PHOTOS"}));
    // Cut to the room given.
    DosFindData dta{};
    ASSERT_EQ(dos_find_first("IMG_20~1.JPG", 0, &dta), DOS_OK);
    // Room for eight characters and the closing zero; a cut name still counts as success.
    char cut[9];
    EXPECT_EQ(dos_found_long_name(&dta, cut, sizeof cut), DOS_OK);
    EXPECT_STREQ(cut, "IMG_2024");
}
