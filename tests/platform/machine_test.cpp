// The program's home directory: made from XDG_DATA_HOME or HOME and handed
// over as a DOS path that leads back to it, or none (never an exception) when
// it cannot be had.
#include "platform/dos.h"
#include "platform/machine.h"
#include "support/machine.h"
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

std::optional<std::string> saved(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void put_back(const char* name, const std::optional<std::string>& value)
{
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

class ProgramPathTest : public MachineTest {
  protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        home = saved("HOME");
        xdg = saved("XDG_DATA_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        put_back("HOME", home);
        put_back("XDG_DATA_HOME", xdg);
        MachineTest::TearDown();
    }
    std::optional<std::string> home, xdg;
};

namespace fs = std::filesystem;

TEST_F(ProgramPathTest, DataDirectoryIsMadeAndLeadsBack)
{
    setenv("HOME", host("me").c_str(), 1);
    EXPECT_EQ(machine_program_path(), "C:\\ME\\LOCAL~1\\SHARE\\VIMBRAL\\VIMBRAL.EXE");
    EXPECT_TRUE(fs::is_directory(host("me/.local/share/vimbral")));
    setenv("XDG_DATA_HOME", host("data").c_str(), 1);
    EXPECT_EQ(machine_program_path(), "C:\\DATA\\VIMBRAL\\VIMBRAL.EXE");
    if (geteuid() != 0) {
        // A home that can be searched but not listed: its entries are
        // found by their exact names.
        fs::permissions(host("me"), fs::perms::owner_exec);
        unsetenv("XDG_DATA_HOME");
        std::string program = machine_program_path();
        fs::permissions(host("me"), fs::perms::owner_all);
        EXPECT_EQ(program, "C:\\ME\\.local\\SHARE\\VIMBRAL\\VIMBRAL.EXE");
    }
}

TEST_F(ProgramPathTest, HomeThatCannotHoldItGivesNone)
{
    write_file("plain", "a file");
    fs::create_symlink(host("loop"), host("loop"));
    make_dir("locked");
    struct Case {
        const char* what;
        std::string home; // "" unsets HOME
        bool needs_permissions;
    };
    const Case cases[] = {
        {"no HOME", "", false},
        {"HOME is a file", host("plain").string(), false},
        {"HOME is a link to itself", host("loop").string(), false},
        {"HOME has a name too long", host(std::string(300, 'x')).string(), false},
        {"HOME may not be read", host("locked").string(), true},
    };
    fs::permissions(host("locked"), fs::perms::none);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_permissions && geteuid() == 0) {
            continue; // root reads it all the same
        }
        if (c.home.empty()) {
            unsetenv("HOME");
        } else {
            setenv("HOME", c.home.c_str(), 1);
        }
        EXPECT_EQ(machine_program_path(), "");
    }
    fs::permissions(host("locked"), fs::perms::owner_all);
}

} // namespace
