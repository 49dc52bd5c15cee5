// The host's drive table and the DOS machine services around it.
#include "host/headless.h"
#include "platform/detail/host_drives.h"
#include "platform/dos.h"
#include "support/machine.h"
#include <string>

namespace {

using DosDrivesTest = MachineTest;

// Builds a small host tree and checks the drive table scanned from it, then the services around
// it: path translation, udev name decoding, interrupt vectors, standard output and program exit.
// The scan test feeds its table back through dos_set_drives, so a volume search by DOS path runs
// on the scanned drives. break_calls and counting_handler serve the vector test as proof that an
// installed handler is really called.
TEST_F(DosDrivesTest, HostDrivesFromMediaAndMnt)
{
    make_dir("media/ann/Zeta Stick");
    make_dir("media/ann/CAMERA");
    make_dir("media/bob/NOT_OURS");
    make_dir("run/media/ann/CARD");
    make_dir("mnt/backup");
    write_file("mnt/not-a-dir", "");
    std::vector<DriveEntry> drives = scan_host_drives(root.string() + "/", "ann");
    // The root and four mounts make five: bob's directory is skipped because the scan is for ann,
    // and the plain file under mnt gets no drive.
    ASSERT_EQ(drives.size(), 5u);
    struct Expected {
        char letter;
        std::string root;
        std::string label;
    };
    const Expected expected[] = {
        {'D', (root / "media/ann/CAMERA").string(), "CAMERA"},
        {'E', (root / "media/ann/Zeta Stick").string(), "Zeta Stick"},
        {'F', (root / "run/media/ann/CARD").string(), "CARD"},
        {'G', (root / "mnt/backup").string(), drives[0].label}, // the file system's label
    };
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_EQ(drives[0].host_root, root.string());
    // expected leaves out C:, so its entry 0 belongs to drives[1].
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(drives[i + 1].letter, expected[i].letter);
        EXPECT_EQ(drives[i + 1].host_root, expected[i].root);
        EXPECT_EQ(drives[i + 1].label, expected[i].label);
    }
    dos_set_drives(drives);
    DosFindData dta{};
    ASSERT_EQ(dos_find_first("E:\\*.*", DOS_ATTR_VOLUME, &dta), DOS_OK);
    // The label is upper-cased and split like an 8.3 name: the ten characters of Zeta Stick become
    // eight, a dot and the last two.
    EXPECT_STREQ(dta.name, "ZETA STI.CK");
}

TEST_F(DosDrivesTest, RealHostHasRootAsC)
{
    dos_init_host_drives();
    EXPECT_EQ(dos_current_drive(), 2);
    EXPECT_EQ(dos_host_path_of("C:\\"), "/");
    EXPECT_EQ(dos_path_of_host("/"), "C:");
    EXPECT_EQ(dos_path_of_host(root.string()).substr(0, 3), "C:\\");
    for (int drive : {0, 1}) {
        dos_select_drive(drive);
        EXPECT_EQ(dos_current_drive(), 2); // A: and B: are not there
    }
}

TEST(DosDrives, UdevLabelNames)
{
    EXPECT_EQ(decode_udev_name("My\\x20Disk"), "My Disk");
    EXPECT_EQ(decode_udev_name("PLAIN"), "PLAIN");
    // A trailing \x without its two hex digits is kept as it stands.
    EXPECT_EQ(decode_udev_name("A\\x2fB\\x"), "A/B\\x");
}

int break_calls = 0;
int counting_handler()
{
    break_calls++;
    return 0;
}

TEST_F(DosDrivesTest, VectorsVersionOutputAndExit)
{
    uint16_t version = dos_version();
    EXPECT_GE(version & 0xFF, 3);
    ASSERT_NE(dos_get_vector(0x24), nullptr);
    EXPECT_EQ(dos_get_vector(0x24)(), CRIT_FAIL);
    EXPECT_THROW(dos_get_vector(0x23)(), HeadlessExit); // Ctrl-C ends a program without a handler

    InterruptHandler saved = dos_get_vector(0x24);
    dos_set_vector(0x24, counting_handler);
    dos_set_vector(0x23, counting_handler);
    EXPECT_EQ(dos_get_vector(0x24), counting_handler);
    dos_get_vector(0x23)();
    EXPECT_EQ(break_calls, 1);
    dos_set_vector(0x24, saved);
    EXPECT_EQ(dos_get_vector(0x24), saved);
    dos_reset();
    EXPECT_NE(dos_get_vector(0x23), counting_handler);

    // Drains earlier output so that the comparison below holds just these three writes, which must
    // come out in call order.
    headless_take_stdout();
    dos_printf("Use : %s %d\n", "vimbral", 42);
    dos_write_stdout("ab", 1);
    uint16_t done = 0;
    dos_write(1, "!", 1, &done);
    EXPECT_EQ(headless_take_stdout(), "Use : vimbral 42\na!");
    try {
        dos_exit(7);
        FAIL() << "dos_exit returned";
    } catch (const HeadlessExit& e) {
        EXPECT_EQ(e.code, 7);
    }
}

} // namespace
