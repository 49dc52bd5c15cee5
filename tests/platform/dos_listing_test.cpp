// Listings: the searches made between dos_begin_listing and dos_end_listing
// read each directory and stat each entry once, find what they would find
// alone, and a later listing sees the disk anew.
#include "platform/dos.h"
#include "support/dos_touches.h"
#include "support/machine.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Found = std::vector<std::string>;

// Every entry a search gives, as "NAME attrib size time date", or its error.
Found find_all(const char* pattern, uint8_t attrib)
{
    Found found;
    DosFindData dta{};
    int error = dos_find_first(pattern, attrib, &dta);
    for (; error == DOS_OK; error = dos_find_next(&dta)) {
        found.push_back(std::string(dta.name) + " " + std::to_string(dta.attrib) + " " +
                        std::to_string(dta.size) + " " + std::to_string(dta.time) + " " +
                        std::to_string(dta.date));
    }
    if (error != DOSERR_NO_MORE_FILES) {
        found.push_back("error " + std::to_string(error));
    }
    return found;
}

// Only the names a search gives.
Found names_of(const char* pattern, uint8_t attrib)
{
    Found names;
    for (const std::string& entry : find_all(pattern, attrib)) {
        names.push_back(entry.substr(0, entry.find(' ')));
    }
    return names;
}

struct Search {
    const char* pattern;
    uint8_t attrib;
};

// What the PIC panel asks when it lists its directory.
const Search PANEL_SEARCHES[] = {
    {"*.*", DOS_ATTR_VOLUME},
    {"*.*", DOS_ATTR_DIRECTORY},
    {"*.gif", 0},
    {"*.jpg", 0},
    {"*.png", 0},
    {"*.web", 0},
    {"*.hei", 0},
    {"*.avf", 0},
};

class DosListingTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        make_dir("ALBUM/OLD");
        for (const char* name : {"a.gif", "Holiday picture.jpeg", "b.jpg", "shot.png",
                                 "Web Picture.webp", "IMG_0001.HEIC", "c.avif", "notes.txt"}) {
            write_file(std::string("ALBUM/") + name, name);
        }
        ASSERT_EQ(dos_chdir("ALBUM"), DOS_OK);
    }
    void TearDown() override
    {
        dos_end_listing();
        MachineTest::TearDown();
    }
    // The panel's searches and its current directory, all they give.
    static Found panel_listing()
    {
        Found all;
        for (const Search& search : PANEL_SEARCHES) {
            Found found = find_all(search.pattern, search.attrib);
            all.insert(all.end(), found.begin(), found.end());
        }
        char cwd[128] = "";
        all.push_back(std::to_string(dos_getcwd(0, cwd)) + " " + cwd);
        return all;
    }
    std::string album() const { return host("ALBUM").string(); }
};

TEST_F(DosListingTest, ADirectoryIsReadAndEachEntryStatedOncePerListing)
{
    struct Case {
        bool listing;
        int reads;      // of the directory
        int most_stats; // of any one entry
    };
    const Case cases[] = {
        {false, 7, 2}, // each search reads it anew; a picture is stat'ed by two
        {true, 1, 1},
    };
    Found alone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing ? "in a listing" : "searches alone");
        DosTouches touches;
        if (c.listing) {
            dos_begin_listing();
        }
        Found found = panel_listing();
        if (c.listing) {
            dos_end_listing();
            EXPECT_EQ(found, alone);
        } else {
            alone = found;
        }
        EXPECT_EQ(touches.count(DosTouch::READ_DIR, album()), c.reads);
        std::map<std::string, int> stats = touches.of(DosTouch::STAT);
        // Every entry, "." (the directory) and ".." (the root).
        EXPECT_EQ(stats.size(), 9u + 2u);
        EXPECT_EQ(stats.count(album()), 1u);
        EXPECT_EQ(stats.count(root.string()), 1u);
        int most = 0;
        for (const auto& [path, count] : stats) {
            most = std::max(most, count);
        }
        EXPECT_EQ(most, c.most_stats);
    }
    ASSERT_EQ(alone.size(), 20u);
    EXPECT_EQ(alone[0], "TESTDISK 8 0 0 0");
    EXPECT_EQ(alone.back(), "0 ALBUM");
}

// Later searches of a listing are answered from what an earlier one read:
// they give exactly what they give alone, errors too.
TEST_F(DosListingTest, SearchesInAListingFindWhatTheyFindAlone)
{
    const Search searches[] = {
        {"*.*", DOS_ATTR_DIRECTORY},
        {"*.*", 0},
        {"A.GIF", 0},
        {"HOLIDA~1.JPG", 0},
        {"holiday picture.jpeg", 0},
        {"OLD", DOS_ATTR_DIRECTORY},
        {"OLD", 0},
        {"?.*", 0},
        {"*.", DOS_ATTR_DIRECTORY},
        {"..", DOS_ATTR_DIRECTORY},
        {"..\\*.*", DOS_ATTR_DIRECTORY},
        {"C:\\ALBUM\\*.GIF", 0},
        {"OLD\\*.*", DOS_ATTR_DIRECTORY},
        {"NOSUCH\\*.*", 0},
        {"*.TGA", 0},
    };
    std::vector<Found> alone;
    for (const Search& s : searches) {
        alone.push_back(find_all(s.pattern, s.attrib));
    }
    dos_begin_listing();
    for (size_t i = 0; i < std::size(searches); i++) {
        EXPECT_EQ(find_all(searches[i].pattern, searches[i].attrib), alone[i])
            << searches[i].pattern << " " << int(searches[i].attrib);
    }
    dos_end_listing();
}

TEST_F(DosListingTest, AChangeBetweenTwoListingsIsSeen)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        Search search;
        Found before, after;
    };
    const Case cases[] = {
        {"a file added",
         [&] { write_file("ALBUM/d.gif", ""); },
         {"*.gif", 0},
         {"A.GIF"},
         {"A.GIF", "D.GIF"}},
        {"a file removed",
         [&] { std::filesystem::remove(host("ALBUM/d.gif")); },
         {"*.gif", 0},
         {"A.GIF", "D.GIF"},
         {"A.GIF"}},
        {"a directory made",
         [&] { make_dir("ALBUM/NEW"); },
         {"*.", DOS_ATTR_DIRECTORY},
         {".", "..", "OLD"},
         {".", "..", "NEW", "OLD"}},
        // The alias once given stays with its name; the newcomer gets the next.
        {"a long name added before another",
         [&] { write_file("ALBUM/Holiday another.jpeg", ""); },
         {"*.jpg", 0},
         {"B.JPG", "HOLIDA~1.JPG"},
         {"B.JPG", "HOLIDA~1.JPG", "HOLIDA~2.JPG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dos_begin_listing();
        EXPECT_EQ(names_of(c.search.pattern, c.search.attrib), c.before);
        dos_end_listing();
        c.change();
        dos_begin_listing();
        EXPECT_EQ(names_of(c.search.pattern, c.search.attrib), c.after);
        dos_end_listing();
    }
    // A file grown and its time changed: its size and time are new too.
    dos_begin_listing();
    Found before = find_all("A.GIF", 0);
    dos_end_listing();
    write_file("ALBUM/a.gif", std::string(1000, 'x'));
    std::filesystem::last_write_time(host("ALBUM/a.gif"),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(24 * 400));
    dos_begin_listing();
    Found after = find_all("A.GIF", 0);
    dos_end_listing();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after, before);
    EXPECT_EQ(after[0].substr(0, 14), "A.GIF 32 1000 ");
}

// Within a listing the disk is as it was first read, but for what this DOS
// changed itself: that is seen by the next search at once.
TEST_F(DosListingTest, InAListingOnlyChangesMadeThroughTheDosAreSeen)
{
    dos_begin_listing();
    EXPECT_EQ(names_of("*.gif", 0), Found{"A.GIF"});
    write_file("ALBUM/elsewhere.gif", "");
    EXPECT_EQ(names_of("*.gif", 0), Found{"A.GIF"});

    uint16_t handle = 0;
    ASSERT_EQ(dos_create("NEW.GIF", 0, &handle), DOS_OK);
    EXPECT_EQ(names_of("*.gif", 0), (Found{"A.GIF", "ELSEWH~1.GIF", "NEW.GIF"}));
    uint16_t done = 0;
    EXPECT_EQ(dos_write(handle, "GIF89a", 6, &done), DOS_OK);
    EXPECT_EQ(find_all("NEW.GIF", 0).at(0).substr(0, 12), "NEW.GIF 32 6");
    EXPECT_EQ(dos_close(handle), DOS_OK);
    EXPECT_EQ(dos_delete("A.GIF"), DOS_OK);
    EXPECT_EQ(names_of("*.gif", 0), (Found{"ELSEWH~1.GIF", "NEW.GIF"}));
    dos_end_listing();
}

// A read that failed is not kept: the next search reads again. One that was
// kept makes no host call, so a fault meant for the disk does not come.
TEST_F(DosListingTest, OnlyAReadThatWorkedIsKept)
{
    DosFault fault{"ALBUM", DosOp::FIND, EACCES, 0, 1, 0};
    const Found denied{"error " + std::to_string(DOSERR_ACCESS_DENIED)};
    dos_begin_listing();
    dos_inject_fault(fault);
    EXPECT_EQ(find_all("*.gif", 0), denied);
    EXPECT_EQ(names_of("*.gif", 0), Found{"A.GIF"});
    dos_inject_fault(fault);
    EXPECT_EQ(names_of("*.jpg", 0), (Found{"B.JPG", "HOLIDA~1.JPG"}));
    EXPECT_EQ(dos_faults_left(), 1);
    dos_end_listing();
    EXPECT_EQ(find_all("*.gif", 0), denied);
    EXPECT_EQ(dos_faults_left(), 0);
}

} // namespace
