/*
 * Checks how the seven setup bytes travel between the file setup.vl, the global setup object and
 * the dialog opened with F10. One fixture calls load_setup and save_setup directly, with
 * program_dir saying where the file lies; the other runs the whole program and compares recorded
 * screens, the object and the file. Options are compared as raw bytes, in the order of the
 * dialog's rows. A callback given to headless_on_wait answers message boxes, so it has to be set
 * before the save that raises one.
 */
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "setup/setup_options.h"
#include "shell/shell_run.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cerrno>
#include <cstring>

namespace {

// The bytes come in memory order, which is also the file's order. The length is sizeof options, so
// a comparison with a seven-byte string would also fail if the struct gained padding.
std::string bytes_of(const SetupOptions& options)
{
    return std::string(reinterpret_cast<const char*>(&options), sizeof options);
}

// The string must hold at least sizeof options bytes, as memcpy reads that many whatever its
// length. Callers give the length 7 explicitly, because a zero byte would otherwise end the
// literal.
SetupOptions options_of(const std::string& bytes)
{
    SetupOptions options{};
    std::memcpy(&options, bytes.data(), sizeof options);
    return options;
}

class SetupFileTest : public ShellTest {
  protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        snprintf(program_dir, sizeof program_dir, "C:\\VIMBRAL");
    }
};

// Three lengths of file: none gives the defaults 1 1 1 2 1 1 1, where 2 is Ask; three bytes fill
// the first three options; of nine bytes the first seven count and the two 7s are ignored.
TEST_F(SetupFileTest, LoadTakesTheBytesTheFileHasAndDefaultsWithoutOne)
{
    load_setup();
    EXPECT_EQ(bytes_of(setup), std::string("\1\1\1\2\1\1\1", 7));

    // Cleared first, so the defaults from the load above cannot linger in the four bytes the short
    // file lacks.
    setup = SetupOptions{};
    write_file("vimbral/setup.vl", std::string("\1\0\1", 3));
    load_setup();
    EXPECT_EQ(bytes_of(setup), std::string("\1\0\1\0\0\0\0", 7));

    write_file("vimbral/setup.vl", std::string("\0\1\0\1\0\1\0\7\7", 9));
    load_setup();
    EXPECT_EQ(bytes_of(setup), std::string("\0\1\0\1\0\1\0", 7));
}

TEST_F(SetupFileTest, SaveWritesSevenBytesAndKeepsALongerFilesTail)
{
    setup = options_of(std::string("\0\1\0\2\1\0\1", 7));
    save_setup();
    EXPECT_EQ(read_file("vimbral/setup.vl"), std::string("\0\1\0\2\1\0\1", 7));

    // The save replaces A to G and leaves HIJ, so it must not truncate the file.
    write_file("vimbral/setup.vl", "ABCDEFGHIJ");
    save_setup();
    EXPECT_EQ(read_file("vimbral/setup.vl"), std::string("\0\1\0\2\1\0\1HIJ", 10));
}

TEST_F(SetupFileTest, ProgramAtTheRootKeepsItsSetupThere)
{
    snprintf(program_dir, sizeof program_dir, "C:");
    setup = options_of(std::string("\1\1\0\1\1\1\1", 7));
    save_setup();
    EXPECT_EQ(read_file("setup.vl"), std::string("\1\1\0\1\1\1\1", 7));
}

TEST_F(SetupFileTest, SaveThatCannotWriteSaysSo)
{
    start_text_ui();
    snprintf(program_dir, sizeof program_dir, "C:\\NODIR");
    setup = options_of(std::string("\0\0\0\0\0\0\0", 7));
    std::string box;
    headless_on_wait([&] {
        // Centred on 80 columns, a box of 26 cells starts at (80 - 26) / 2 = 27. It is read before
        // the key that closes it.
        box = headless_text(27, 11, 26, 3);
        headless_key(' ');
    });
    save_setup();
    EXPECT_EQ(box, "┌─────────Error──────────┐\n"
                   "│ Can't write setup file │\n"
                   "└Hit a key───────────────┘");
    EXPECT_EQ(bytes_of(setup), std::string(7, '\0'));
    EXPECT_FALSE(std::filesystem::exists(host("nodir")));
}

TEST_F(SetupFileTest, SaveWhoseWritesFailSaysSo)
{
    const DosFault faults[] = {
        {"setup.vl", DosOp::WRITE, ENOSPC, 3, 1, 0}, // the disk fills at byte 3
        {"setup.vl", DosOp::WRITE, EIO, 0, 1, 0},    // "Hardware error": Fail
    };
    start_text_ui();
    for (const DosFault& fault : faults) {
        SCOPED_TRACE(fault.host_errno);
        setup = options_of(std::string("\1\1\0\1\1\1\1", 7));
        dos_inject_fault(fault);
        std::string box;
        headless_on_wait([&] {
            // A hardware error asks its own question first. Two steps down and Enter choose Fail;
            // the save then reports its failure in a second box, which the next wait reads below.
            if (headless_text(31, 11, 16, 1).find("Hardware error") != std::string::npos) {
                headless_keys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
                return;
            }
            box = headless_text(27, 12, 26, 1);
            headless_key(' ');
        });
        save_setup();
        // The callback refers to box, which ends with this pass of the loop.
        headless_on_wait(nullptr);
        EXPECT_EQ(dos_faults_left(), 0);
        EXPECT_EQ(box, "│ Can't write setup file │");
    }
}

// Another program in the middle of writing the setup file: the save is
// refused with a message and the file left as it was; once it has let go,
// the save goes through.
TEST_F(SetupFileTest, SaveWhileAnotherProgramWritesTheFileIsRefused)
{
    start_text_ui();
    write_file("vimbral/setup.vl", std::string("\1\1\1\1\1\1\1", 7));
    uint16_t other = 0;
    ASSERT_EQ(dos_open("C:\\VIMBRAL\\SETUP.VL", DOS_OPEN_READWRITE, &other), DOS_OK);
    ASSERT_EQ(dos_lock(other, 0, DOS_WHOLE_FILE), DOS_OK);
    dos_set_sharing_retry(0, 0);
    setup = options_of(std::string("\0\0\0\0\0\0\0", 7));
    std::string box;
    headless_on_wait([&] {
        box = headless_text(0, 12, 80, 1);
        headless_key(' ');
    });
    save_setup();
    EXPECT_NE(box.find("Another program is writing the setup file"), std::string::npos) << box;
    EXPECT_EQ(read_file("vimbral/setup.vl"), std::string(7, '\1'));
    dos_close(other);
    // The callback is still set, so another message would fill box again. Finding it empty after
    // the second save shows that nothing was asked.
    box.clear();
    save_setup();
    headless_on_wait(nullptr);
    EXPECT_EQ(box, "");
    EXPECT_EQ(read_file("vimbral/setup.vl"), std::string(7, '\0'));
}

// The setup dialog, run from the main loop with F10.
class SetupDialogTest : public ShellTest {
  protected:
    // Runs F10, the dialog keys, then leaves the program; returns the dialog's
    // list rows as they stood before each dialog key.
    std::vector<std::string> dialog(const std::vector<int>& keys)
    {
        // F10 comes first, so screens[0] is the screen before the dialog and screens[i] is the one
        // that stood before keys[i - 1]. The test's own keys must close the dialog; Esc and Enter
        // then leave the program.
        std::vector<int> all{KEY_F10};
        all.insert(all.end(), keys.begin(), keys.end());
        all.insert(all.end(), {KEY_ESC, KEY_ENTER});
        EXPECT_EQ(run({}, all), 0) << out;
        EXPECT_FALSE(out_of_keys);
        std::vector<std::string> lists;
        for (size_t i = 1; i <= keys.size() && i < screens.size(); ++i) {
            lists.push_back(screens[i].rect(22, 9, 35, 7));
        }
        return lists;
    }
    std::string setup_file() const { return read_file("vimbral/setup.vl"); }
    bool has_setup_file() const { return std::filesystem::exists(host("vimbral/setup.vl")); }
};

// A label padded to 25 cells and a value set right in 10 make rows of 35. With the newline between
// them, row n starts at 36 * n, which the tests below use to cut out one line.
std::string rows(const char* const values[7])
{
    const char* const labels[7] = {"Use 800x600 modes",     "Use 1024x768 modes",
                                   "Use 1280x1024 modes",   "Keep aspect ratio",
                                   "Show PIC name in MIVs", "Show PIC size in MIVs",
                                   "Show  diskname in MIVs"};
    std::string text;
    for (int i = 0; i < 7; ++i) {
        char row[64];
        snprintf(row, sizeof row, "%-25s%10s", labels[i], values[i]);
        text += row;
        if (i < 6) {
            text += '\n';
        }
    }
    return text;
}

TEST_F(SetupDialogTest, ShowsTheOptionsInACentredBox)
{
    ASSERT_EQ(dialog({KEY_ESC}).size(), 1u);
    const Screen& s = screens[1];
    const char* const defaults[7] = {"Yes", "Yes", "Yes", "Ask", "Yes", "Yes", "Yes"};
    EXPECT_EQ(s.rect(22, 9, 35, 7), rows(defaults));
    EXPECT_EQ(s.rect(21, 8, 37, 1), "┌───────────VIMBRAL Setup───────────┐");
    EXPECT_EQ(s.rect(21, 16, 37, 1), "└◄─┘ to use  F10 to save────────────┘");
    // The cursor starts on the first row, yellow on blue (0x1E); the row below it is yellow on red
    // (0x4E).
    EXPECT_EQ(s.attr(22, 9), 0x1E);
    EXPECT_EQ(s.attr(22, 10), 0x4E);
}

// The aspect option runs No, Yes, Ask (0, 1, 2) and stops at both ends: a third Left stays on No
// and a third Right on Ask. The other rows flip with either arrow.
TEST_F(SetupDialogTest, ArrowsStepAspectAndFlipTheOthers)
{
    auto lists = dialog({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_RIGHT,
                         KEY_RIGHT, KEY_RIGHT, KEY_UP, KEY_RIGHT, KEY_ENTER});
    ASSERT_EQ(lists.size(), 12u);
    auto aspect = [&](int i) { return lists[size_t(i)].substr(size_t(36) * 3, 35); };
    EXPECT_EQ(aspect(3), "Keep aspect ratio               Ask");
    EXPECT_EQ(aspect(4), "Keep aspect ratio               Yes");
    EXPECT_EQ(aspect(5), "Keep aspect ratio                No");
    EXPECT_EQ(aspect(6), "Keep aspect ratio                No");
    EXPECT_EQ(aspect(7), "Keep aspect ratio               Yes");
    EXPECT_EQ(aspect(8), "Keep aspect ratio               Ask");
    EXPECT_EQ(aspect(9), "Keep aspect ratio               Ask");
    EXPECT_EQ(lists[11].substr(size_t(36) * 2, 35), "Use 1280x1024 modes              No");
    // Enter used the options without touching the file.
    EXPECT_EQ(bytes_of(setup), std::string("\1\1\0\2\1\1\1", 7));
    EXPECT_FALSE(has_setup_file());
}

TEST_F(SetupDialogTest, EscDropsTheChanges)
{
    dialog({KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_ESC});
    EXPECT_EQ(bytes_of(setup), std::string("\1\1\1\2\1\1\1", 7));
    EXPECT_FALSE(has_setup_file());
}

// PgDn goes to the last row, so bytes 1 and 6 flip. The file keeps its four letters behind the
// seven bytes.
TEST_F(SetupDialogTest, F10UsesAndSavesSevenBytes)
{
    write_file("vimbral/setup.vl", std::string("\1\1\1\2\1\1\1tail", 11));
    dialog({KEY_DOWN, KEY_RIGHT, KEY_PGDN, KEY_LEFT, KEY_F10});
    EXPECT_EQ(bytes_of(setup), std::string("\1\0\1\2\1\1\0", 7));
    EXPECT_EQ(setup_file(), std::string("\1\0\1\2\1\1\0tail", 11));
}

TEST_F(SetupDialogTest, OddBytesFromTheFile)
{
    write_file("vimbral/setup.vl", std::string("\1\1\2\5\1\1\1", 7));
    auto lists = dialog({KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_ENTER});
    ASSERT_EQ(lists.size(), 7u);
    auto line = [&](int shot, int row) {
        return lists[size_t(shot)].substr(size_t(36) * size_t(row), 35);
    };
    // A Yes/No byte of 2 shows Yes and stays Yes when flipped to 3.
    EXPECT_EQ(line(0, 2), "Use 1280x1024 modes             Yes");
    EXPECT_EQ(line(3, 2), "Use 1280x1024 modes             Yes");
    // An aspect byte of 5 shows the label alone; Left makes it 4, Right does nothing.
    EXPECT_EQ(line(0, 3), "Keep aspect ratio                  ");
    EXPECT_EQ(line(5, 3), "Keep aspect ratio                  ");
    EXPECT_EQ(line(6, 3), "Keep aspect ratio                  ");
    EXPECT_EQ(bytes_of(setup), std::string("\1\1\3\4\1\1\1", 7));
}

} // namespace

namespace {

// Collects the usable flags of one gate, the 256-colour modes before the hicolor ones. The length
// of the result therefore also checks how many modes have that gate.
std::vector<bool> usable_with_gate(int gate)
{
    std::vector<bool> usable;
    for (const VideoMode& m : mode_table.modes_256) {
        if (m.gate == gate) {
            usable.push_back(m.usable);
        }
    }
    for (const VideoMode& m : mode_table.modes_hicolor) {
        if (m.gate == gate) {
            usable.push_back(m.usable);
        }
    }
    return usable;
}

TEST_F(SetupDialogTest, UsedOptionsNarrowTheModesAtOnce)
{
    // Down and Left turn off option 1, 1024x768, so the modes of gate 1 become unusable while
    // those of gate 2 stay. Enter is enough; nothing has to be saved.
    dialog({KEY_DOWN, KEY_LEFT, KEY_ENTER});
    EXPECT_EQ(usable_with_gate(1), (std::vector<bool>{false, false}));
    EXPECT_EQ(usable_with_gate(2), (std::vector<bool>{true, true}));
}

TEST_F(SetupFileTest, LoadedOptionsNarrowTheModes)
{
    detect_video_modes(false);
    write_file("vimbral/setup.vl", std::string("\0\1\1\2\1\1\1", 7));
    load_setup();
    EXPECT_EQ(usable_with_gate(0), (std::vector<bool>{false, false}));
    EXPECT_EQ(usable_with_gate(1), (std::vector<bool>{true, true}));
}

} // namespace
