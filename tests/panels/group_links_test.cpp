// A group file and a setup file reached through a link are changed through
// it by every command that writes them: a symbolic link keeps pointing at
// its target, which changes; a hard link keeps sharing the file.
#include "panels/command_runs.h"
#include "support/machine.h"
#include "textui/keys.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// F10, "Use 800x600 modes" changed, F10 to save.
const Operation SAVE_CHANGED_SETUP{
    "save_setup changed", {KEY_F10, KEY_RIGHT, KEY_F10}, false, "abcde"};

struct Change {
    const Operation* operation;
    const char* file; // what it writes, under C:\ (the program's directory)
};

const Change CHANGES[] = {
    {&ADD_TO_GROUP, "vimbral/test.grp"},       {&DELETE_MIVS, "vimbral/test.grp"},
    {&MOVE_SELECTED, "vimbral/test.grp"},      {&MODIFY_GROUP, "vimbral/test.grp"},
    {&SAVE_CHANGED_SETUP, "vimbral/setup.vl"},
};

} // namespace

class GroupLinksTest : public CommandRunTest {
  protected:
    void TearDown() override
    {
        if (!outside.empty()) {
            fs::remove_all(outside);
            outside.clear();
        }
        CommandRunTest::TearDown();
    }
    // A fresh run's file moved out of the drive and linked back, or given a
    // second name there; the other name's path.
    fs::path link(const std::string& file, bool symbolic)
    {
        if (outside.empty()) {
            outside = make_temp_drive("vimbral-outside");
        }
        fs::path other = outside / fs::path(file).filename();
        fs::remove(other);
        if (symbolic) {
            fs::rename(host(file), other);
            fs::create_symlink(other, host(file));
        } else {
            fs::create_hard_link(host(file), other);
        }
        return other;
    }

    fs::path outside;
};

TEST_F(GroupLinksTest, EveryWriteGoesThroughTheLinkAndKeepsIt)
{
    for (bool symbolic : {true, false}) {
        for (const Change& c : CHANGES) {
            const Operation& op = *c.operation;
            SCOPED_TRACE(std::string(op.name) + (symbolic ? ", symbolic link" : ", hard link"));
            fresh();
            std::string before = read_file(c.file);
            fs::path other = link(c.file, symbolic);
            RunResult r = run_command(op, [] {}, {});
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(first_letters(), op.clean_records);
            std::string after = read_file(c.file);
            EXPECT_NE(after, before) << "nothing was written";
            if (symbolic) {
                std::error_code error;
                EXPECT_EQ(fs::read_symlink(host(c.file), error), other) << "no longer the link";
            } else {
                EXPECT_FALSE(fs::is_symlink(host(c.file)));
                EXPECT_EQ(fs::hard_link_count(other), 2u);
                EXPECT_TRUE(fs::equivalent(other, host(c.file)));
            }
            // The other name shows the change, and nothing is left beside.
            std::ifstream in(other, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), after);
            EXPECT_FALSE(fs::exists(host("vimbral/test.gr$")));
            EXPECT_FALSE(fs::exists(outside / "test.gr$"));
        }
    }
}
