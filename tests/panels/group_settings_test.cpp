// The group settings dialog: new groups, their names, changed settings, and
// the changes every row takes.
#include "graphics/video_modes.h"
#include "panels/detail/group_state.h"
#include "panels/detail/miv_state.h"
#include "panels/group_panel.h"
#include "panels/miv_panel.h"
#include "panels/panel_fixture.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "textui/keys.h"
#include <cerrno>
#include <cstring>

namespace {

// F1, the name typed, then the keys after it.
std::vector<int> typed(const std::string& text, std::vector<int> after = {})
{
    std::vector<int> keys{KEY_F1};
    // Taken as unsigned char, the byte \x82 becomes key 130. Through a plain char that is signed
    // it would become a negative key code.
    for (unsigned char c : text) {
        keys.push_back(c); // an accented letter is one code page 437 byte
    }
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

// The inside of the settings dialog (44 x 14, at 18, 5).
constexpr int ROWS_X = 19, ROWS_Y = 6;

} // namespace

class GroupSettingsTest : public PanelTest {};

// Starts with no group on the drive, so the new one must be listed, opened and named in the MIV
// panel without any further key. The two Enters accept the name and then the untouched settings,
// so the file holds the bare defaults.
TEST_F(GroupSettingsTest, FirstNewGroupHasTheDefaultsAndBecomesTheOpenGroup)
{
    draw_panels();
    run_group(typed("new", {KEY_ENTER, KEY_ENTER}));
    ASSERT_TRUE(exists("new.grp"));
    std::string bytes = read_file("new.grp");
    ASSERT_EQ(bytes.size(), 40u);
    // The length 6 is needed because the signature ends in a zero byte; without it the string
    // would stop after the L and the comparison would fail.
    EXPECT_EQ(bytes.substr(0, 6), std::string("KWZVL\0", 6));
    // Compared byte for byte, so a change in the header's layout fails here even if the program
    // still reads its own files. The 72 and 54 are the MIV size, and the three 128s are the box
    // color.
    const uint8_t defaults[] = {0, 0, 72, 54, 3, 3, 0, 0, 0, 128, 128, 128, 0, 0};
    EXPECT_EQ(bytes.substr(6, 14), std::string(reinterpret_cast<const char*>(defaults), 14));
    EXPECT_EQ(bytes.substr(20), std::string(20, '\0'));
    EXPECT_EQ(group_list.count, 1);
    EXPECT_STREQ(group_names[0], "NEW");
    EXPECT_TRUE(group.is_open);
    EXPECT_STREQ(open_group_name, "NEW");
    // The MIV panel names it at once.
    EXPECT_EQ(headless_text(24, 2, 25, 1), "           NEW           ");

    // The name prompt, then the dialog with every row of the defaults.
    EXPECT_TRUE(screens[1].has("New group name?"));
    const Screen& dialog = screen_with("MIVs width");
    EXPECT_EQ(dialog.rect(18, 5, 44, 1), "┌────────────────New group─────────────────┐");
    EXPECT_EQ(dialog.rect(18, 18, 44, 1), "└(↑/↓) to move  (←/→) to change────────────┘");
    EXPECT_EQ(dialog.rect(ROWS_X, ROWS_Y, 42, 12), "MIVs width                              72\n"
                                                   "MIVs height                             54\n"
                                                   "MIVs X dispalcement                      1\n"
                                                   "MIVs Y displacement                      1\n"
                                                   "Group type                            gray\n"
                                                   "Default display mode    320x200 256 colors\n"
                                                   "MIVs text color (red)                    0\n"
                                                   "MIVs text color (green)                  0\n"
                                                   "MIVs text color (blue)                   0\n"
                                                   "MIVs box color (red)                   128\n"
                                                   "MIVs box color (green)                 128\n"
                                                   "MIVs box color (blue)                  128");
    // The high digit is the background: 1 on the row under the cursor, 4 on the others. The low
    // digit E marks a row that can be changed.
    EXPECT_EQ(dialog.attr(ROWS_X, ROWS_Y), 0x1E);
    EXPECT_EQ(dialog.attr(ROWS_X, ROWS_Y + 1), 0x4E);
}

TEST_F(GroupSettingsTest, ANewGroupBesideOthersKeepsTheOpenGroup)
{
    write_group("first.grp", group_header(GROUP_GRAY, 72, 54, 2));
    draw_panels();
    // The mark belongs to the open group's list, so it must outlast the making of ZED, just as the
    // count of 2 and the cursor on FIRST must.
    miv_marks[1] = 1;
    // Enter accepts the name, Right raises the width from 72 to 73 on the first row, and the last
    // Enter saves. The 73 shows that the edited value is written, not the default.
    run_group(typed("zed", {KEY_ENTER, KEY_RIGHT, KEY_ENTER}));
    EXPECT_EQ(header_in("zed.grp").miv_width, 73);
    EXPECT_EQ(group_list.count, 2);
    EXPECT_STREQ(open_group_name, "FIRST");
    EXPECT_EQ(miv_list.count, 2);
    EXPECT_EQ(miv_marks[1], 1);
    EXPECT_EQ(group_list.cursor, 0);
}

TEST_F(GroupSettingsTest, EscapeWritesNothing)
{
    draw_panels();
    // ESC is tried at both stages: first in the name prompt, then in the settings after the width
    // was already changed. Neither may leave a file, not even an empty one.
    run_group({KEY_F1, 'a', KEY_ESC});
    run_group(typed("b", {KEY_ENTER, KEY_RIGHT, KEY_ESC}));
    EXPECT_FALSE(exists("a.grp"));
    EXPECT_FALSE(exists("b.grp"));
    EXPECT_EQ(group_list.count, 0);
}

TEST_F(GroupSettingsTest, NamesThatAreNoPlainFileNameAreRefusedBeforeAnyFile)
{
    // The directory exists so that sub\x and sub/x would be paths a file could really be created
    // under. They must be refused for their form, not because the path is missing.
    make_dir("sub");
    draw_panels();
    // Names with a space or an accented letter would be listed under an
    // alias, not as typed.
    for (const char* name :
         {"sub\\x", "sub/x", "c:x", "*", "a?b", "a.b", "..", "", "   ", "a b", "caf\x82"}) {
        SCOPED_TRACE(name);
        screens.clear();
        run_group(typed(name, {KEY_ENTER, KEY_ENTER}));
        EXPECT_TRUE(shown("Can't write group file"));
        // \xE2 is the first byte of the UTF-8 line character that follows the title in the
        // dialog's frame. The name prompt has a space after "New group", so this search does not
        // match it.
        EXPECT_FALSE(shown("New group\xE2")); // the settings dialog never opened
        EXPECT_FALSE(shown("MIVs width"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(host("sub")));
    // Looks through the whole drive root instead of asking for each name, so a file made under a
    // shortened or altered name is caught too.
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        EXPECT_TRUE(entry.path().filename() == "sub") << entry.path();
    }
}

TEST_F(GroupSettingsTest, NamesOfDosCharactersAreListedAsTyped)
{
    draw_panels();
    for (const char* name : {"my_grp", "A-1", "x{y}", "o'k~2"}) {
        SCOPED_TRACE(name);
        screens.clear();
        run_group(typed(name, {KEY_ENTER, KEY_ENTER}));
        EXPECT_FALSE(shown("Can't write group file"));
        // The list holds names in upper case, so my_grp is looked for as MY_GRP. The cast to
        // uint8_t keeps the argument of toupper in its valid range.
        std::string upper = name;
        for (char& c : upper) {
            c = char(toupper(uint8_t(c)));
        }
        bool listed = false;
        for (int i = 0; i < group_list.count; ++i) {
            listed |= upper == group_names[i];
        }
        EXPECT_TRUE(listed);
    }
    // The groups pile up over the loop, so four entries mean that no name replaced another or was
    // listed twice.
    EXPECT_EQ(group_list.count, 4);
}

TEST_F(GroupSettingsTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes)
{
    GroupHeader h = group_header(GROUP_GRAY, 72, 54, 3);
    write_group("old.grp", h);
    draw_panels();
    std::string before = read_file("old.grp");
    struct Answer {
        const char* what;
        std::vector<int> keys;
    };
    const Answer refusals[] = {{"No", {KEY_ENTER}}, {"ESC", {KEY_ESC}}};
    for (const Answer& a : refusals) {
        SCOPED_TRACE(a.what);
        screens.clear();
        // The second key answers the question itself: a bare Enter takes the offered No, and ESC
        // counts as No as well.
        run_group(typed("old", {KEY_ENTER, a.keys[0]}));
        EXPECT_TRUE(shown("Replace old?"));
        EXPECT_FALSE(shown("MIVs width"));
        EXPECT_EQ(read_file("old.grp"), before);
    }
    // " No" is offered first; Up, Enter says Yes.
    screens.clear();
    // The keys end the name, move up to Yes, confirm it, and accept the default settings.
    run_group(typed("old", {KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ENTER}));
    // 40 bytes is the size of a group without records, as in the first test, so the three old
    // records are gone.
    EXPECT_EQ(read_file("old.grp").size(), 40u);
    // It was the open group: the MIV panel shows its empty list at once.
    EXPECT_TRUE(group.is_open);
    EXPECT_EQ(group.header.miv_count, 0);
    EXPECT_EQ(miv_list.count, 0);
    EXPECT_EQ(headless_text(24, 4, 25, 1), std::string(25, ' '));
}

// A group another program is changing at that moment is not emptied under
// it: the user is told, and the file stays as it was.
TEST_F(GroupSettingsTest, AGroupAnotherProgramIsChangingIsNotReplaced)
{
    write_group("old.grp", group_header(GROUP_GRAY, 72, 54, 3));
    draw_panels();
    std::string before = read_file("old.grp");
    // A second handle on the same file plays the other program. It must hold its lock over the
    // whole file before the command runs.
    uint16_t other = 0;
    ASSERT_EQ(dos_open("C:\\OLD.GRP", DOS_OPEN_READWRITE, &other), DOS_OK);
    ASSERT_EQ(dos_lock(other, 0, DOS_WHOLE_FILE), DOS_OK);
    // With no retries and no delay, the command meets the lock at once instead of waiting for it
    // to be released.
    dos_set_sharing_retry(0, 0);
    // Yes to "Replace old?", Enter on the settings, Enter for the message.
    run_group(typed("old", {KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ENTER, KEY_ENTER}));
    EXPECT_TRUE(shown("Another program is changing group old"));
    EXPECT_EQ(read_file("old.grp"), before);
    dos_close(other);
}

TEST_F(GroupSettingsTest, FiftyGroupsAreTooMuch)
{
    write_empty_groups(50);
    draw_panels();
    // The limit is checked before the name is asked, so Enter only closes the message and the
    // prompt never appears.
    run_group({KEY_F1, KEY_ENTER});
    EXPECT_TRUE(shown("Too much groups"));
    EXPECT_FALSE(shown("New group name?"));
}

TEST_F(GroupSettingsTest, ModifyingLocksSizeAndTypeAndKeepsTheRecords)
{
    GroupHeader h = group_header(GROUP_GRAY, 80, 60, 2);
    h.display_mode = 2;
    write_group("mod.grp", h);
    draw_panels();
    // Right is pressed on rows 0, 2, 4 and 5. The locked width stays 80 and the locked type stays
    // gray, while the X displacement goes up by one to 11 and the display mode from 2 to 3.
    run_group({KEY_F2, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_RIGHT,
               KEY_DOWN, KEY_RIGHT, KEY_ENTER});
    // The name is not asked: the first wait after F2 is in the settings list.
    ASSERT_GE(screens.size(), 2u);
    const Screen& dialog = screens[1];
    EXPECT_TRUE(dialog.has("Modify group"));
    EXPECT_FALSE(dialog.has("New group name?"));
    // Pairs of row and color. The low digit is 6 on the locked rows 0, 1 and 4, and E on those
    // that can be changed; the cursor still stands on row 0, hence 0x16 there.
    const std::pair<int, int> attrs[] = {{0, 0x16}, {1, 0x46}, {2, 0x4E}, {3, 0x4E},
                                         {4, 0x46}, {5, 0x4E}, {11, 0x4E}};
    for (auto [row, attr] : attrs) {
        EXPECT_EQ(dialog.attr(ROWS_X, ROWS_Y + row), attr) << "row " << row;
    }
    GroupHeader after = header_in("mod.grp");
    EXPECT_EQ(after.miv_width, 80);
    EXPECT_EQ(after.group_type, GROUP_GRAY);
    EXPECT_EQ(after.x_displacement, 11);
    EXPECT_EQ(after.display_mode, 3);
    EXPECT_EQ(after.miv_count, 2);
    // The first letter of each record: both are still there and in their old order, although the
    // header before them was rewritten.
    EXPECT_EQ(records_in("mod.grp"), "ab");
    EXPECT_TRUE(valid_group("mod.grp"));
    // The store holds the header just written.
    EXPECT_EQ(group.header.x_displacement, 11);
}

TEST_F(GroupSettingsTest, AFailedWriteLeavesNoBrokenGroup)
{
    GroupHeader h = group_header(GROUP_GRAY, 72, 54, 2);
    write_group("mod.grp", h);
    draw_panels();
    std::string before = read_file("mod.grp");
    // The first write to the file stops after 10 bytes, inside the header. A group written over in
    // place and left like that would no longer open, so the old bytes must all be there
    // afterwards.
    dos_inject_fault(DosFault{"mod.grp", DosOp::WRITE, ENOSPC, 0, 1, 10});
    // The displacement is changed so that there is something to write. The last Enter closes the
    // error message.
    run_group({KEY_F2, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_ENTER, KEY_ENTER});
    EXPECT_TRUE(shown("Can't write group file"));
    EXPECT_EQ(read_file("mod.grp"), before);

    // Two ways to fail: the disk fills after 10 bytes, when a piece of the file already exists and
    // has to be removed, and the creation itself is refused, when there is nothing to remove.
    for (const DosFault& fault : {DosFault{"new.grp", DosOp::WRITE, ENOSPC, 0, 1, 10},
                                  DosFault{"new.grp", DosOp::CREATE, EACCES, 0, 1, 0}}) {
        SCOPED_TRACE(fault.host_errno);
        // Faults are kept outside the loop, so one left over from the round before must not hit
        // this one.
        dos_clear_faults();
        dos_inject_fault(fault);
        screens.clear();
        run_group(typed("new", {KEY_ENTER, KEY_ENTER, KEY_ENTER}));
        EXPECT_TRUE(shown("Can't write group file"));
        EXPECT_FALSE(exists("new.grp"));
    }
    EXPECT_EQ(group_list.count, 1);
}

// Unlike a failed change of settings, a failed replacement does not bring the old records back:
// the user agreed to lose them. The file goes, and the program must not keep showing a group that
// has no file.
TEST_F(GroupSettingsTest, AReplacedOpenGroupThatCannotBeWrittenIsClosed)
{
    write_group("old.grp", group_header(GROUP_GRAY, 72, 54, 3));
    write_group("other.grp", group_header(GROUP_GRAY, 72, 54, 1));
    draw_panels();
    // The rest depends on OLD being the group that draw_panels opened; with OTHER open, the
    // closing would not be tested.
    ASSERT_STREQ(open_group_name, "OLD");
    dos_inject_fault(DosFault{"old.grp", DosOp::WRITE, ENOSPC, 0, 1, 10});
    run_group(typed("old", {KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ENTER, KEY_ENTER}));
    EXPECT_TRUE(shown("Can't write group file"));
    EXPECT_FALSE(exists("old.grp"));
    // Its MIVs are no longer offered, and the list holds what is left.
    EXPECT_FALSE(group.is_open);
    EXPECT_EQ(miv_list.count, 0);
    ASSERT_EQ(group_list.count, 1);
    EXPECT_STREQ(group_names[0], "OTHER");
    EXPECT_TRUE(valid_group("other.grp"));
}

// Drives the rows without the dialog. group_row_keys changes the global edited_header,
// group_row_text shows it, and locked_rows holds rows back. These globals outlive a test, so SetUp
// puts both back to a known state.
class GroupRowsTest : public PanelTest {
  protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        memset(locked_rows, 0, sizeof locked_rows);
        edited_header = group_header(GROUP_GRAY, 72, 54, 0);
    }
    static int key_on(int row, int key)
    {
        // Cursor, top and count are fresh locals, so each key acts on the given row and nothing
        // carries over between calls. The result is 0 to go on, 1 for ESC and 2 for Enter.
        int cursor = row, top = 0, count = 12;
        return group_row_keys(key, &cursor, &top, &count);
    }
    // The adapter offers these modes; the options gate 800x600 and up.
    static void adapter(std::vector<uint16_t> modes, SetupOptions options = {1, 1, 1, 2, 1, 1, 1})
    {
        VideoConfig config;
        config.modes = std::move(modes);
        // The order matters: detection reads the adapter just configured, and apply_mode_options
        // takes no argument, so setup must hold the options before it is called.
        video_configure(config);
        detect_video_modes(false);
        setup = options;
        apply_mode_options();
    }
    static uint8_t* field(int row)
    {
        GroupHeader& h = edited_header;
        // The order is that of the dialog's rows, so the index is the row number. Only 0 to 11 are
        // valid; row 12, the number of MIVs, has no entry here.
        uint8_t* fields[] = {&h.miv_width,      &h.miv_height,    &h.x_displacement,
                             &h.y_displacement, &h.group_type,    &h.display_mode,
                             &h.text_color[0],  &h.text_color[1], &h.text_color[2],
                             &h.box_color[0],   &h.box_color[1],  &h.box_color[2]};
        return fields[row];
    }
};

TEST_F(GroupRowsTest, NumbersChangeWithinTheirRanges)
{
    struct Case {
        int row, start, key, expected;
    };
    // Width runs from 72 to 200, height from 54 to 150, displacements from 3 to 50 and colors from
    // 0 to 255. Alt steps by ten and only on the colors. A step past the end is dropped, not cut
    // short: 245 goes to 255, but 251 stays 251.
    const Case cases[] = {
        {0, 72, KEY_LEFT, 72},        {0, 200, KEY_RIGHT, 200},     {0, 100, KEY_RIGHT, 101},
        {0, 100, KEY_ALT_RIGHT, 100}, {1, 54, KEY_LEFT, 54},        {1, 150, KEY_RIGHT, 150},
        {1, 60, KEY_LEFT, 59},        {2, 3, KEY_LEFT, 3},          {2, 50, KEY_RIGHT, 50},
        {3, 10, KEY_LEFT, 9},         {3, 10, KEY_ALT_LEFT, 10},    {6, 250, KEY_RIGHT, 251},
        {6, 251, KEY_ALT_RIGHT, 251}, {7, 245, KEY_ALT_RIGHT, 255}, {8, 9, KEY_ALT_LEFT, 9},
        {9, 10, KEY_ALT_LEFT, 0},     {10, 0, KEY_LEFT, 0},         {11, 255, KEY_RIGHT, 255},
        {11, 5, KEY_F1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << " from " << c.start << " key " << c.key);
        *field(c.row) = uint8_t(c.start);
        // The result is 0 even for a key that changed nothing, so a refused step does not end the
        // dialog.
        EXPECT_EQ(key_on(c.row, c.key), 0);
        EXPECT_EQ(*field(c.row), c.expected);
    }
    EXPECT_EQ(key_on(3, KEY_ENTER), 2);
    EXPECT_EQ(key_on(3, KEY_ESC), 1);
}

TEST_F(GroupRowsTest, LockedRowsDoNotChange)
{
    // Row 1 stays unlocked as a check: its height must go from 54 to 55, or the other two would
    // also pass with keys that do nothing.
    locked_rows[0] = locked_rows[4] = 1;
    key_on(0, KEY_RIGHT);
    key_on(4, KEY_RIGHT);
    key_on(1, KEY_RIGHT);
    EXPECT_EQ(edited_header.miv_width, 72);
    EXPECT_EQ(edited_header.group_type, GROUP_GRAY);
    EXPECT_EQ(edited_header.miv_height, 55);
}

TEST_F(GroupRowsTest, DisplacementsShowTheSpaceBetweenFrames)
{
    // The row shows the stored number less 2, so the smallest, 3, appears as 1 and the largest,
    // 50, as 48. The header itself keeps the stored number.
    edited_header.x_displacement = 3;
    EXPECT_STREQ(group_row_text(2), "MIVs X dispalcement                      1");
    edited_header.x_displacement = 50;
    EXPECT_STREQ(group_row_text(2), "MIVs X dispalcement                     48");
    edited_header.miv_count = 17;
    EXPECT_STREQ(group_row_text(12), "Number of MIVs                          17");
}

TEST_F(GroupRowsTest, TypeCyclesThroughColourOnlyWithAUsableHiColorMode)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> modes;
        SetupOptions options;
        bool colour;
        int colour_mode; // display mode a change to "color" gives
    };
    const SetupOptions all{1, 1, 1, 2, 1, 1, 1};
    // Without 0x110 the first usable HiColor mode is 0x113, 800x600, which has index 1 in the
    // color list. The last case offers the same modes but turns the first option off, which must
    // have the effect of no HiColor at all.
    const Case cases[] = {
        {"every mode", {0x100, 0x101, 0x103, 0x110, 0x113}, all, true, 0},
        {"no 640x480 HiColor", {0x101, 0x113}, all, true, 1},
        {"no HiColor", {0x100, 0x101}, all, false, 0},
        {"HiColor switched off", {0x101, 0x113}, {0, 1, 1, 2, 1, 1, 1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        adapter(c.modes, c.options);
        edited_header.group_type = GROUP_GRAY;
        // Mode 2 is 640x480 in 256 colors. Every case offers it as 0x101, so it stays usable and
        // must survive the step from gray to dithered.
        edited_header.display_mode = 2;
        // Left on the first type stays there; the types do not wrap round.
        key_on(4, KEY_LEFT);
        EXPECT_STREQ(group_row_text(4), "Group type                            gray");
        key_on(4, KEY_RIGHT);
        EXPECT_EQ(edited_header.group_type, GROUP_DITHERED);
        EXPECT_EQ(edited_header.display_mode, 2); // gray and dithered share a list
        key_on(4, KEY_RIGHT);
        // With no HiColor mode to show it in, color is not offered: Right stays on dithered and
        // leaves the display mode alone.
        if (!c.colour) {
            EXPECT_EQ(edited_header.group_type, GROUP_DITHERED);
            EXPECT_EQ(edited_header.display_mode, 2);
            continue;
        }
        EXPECT_EQ(edited_header.group_type, GROUP_COLOR);
        EXPECT_EQ(edited_header.display_mode, c.colour_mode);
        key_on(4, KEY_RIGHT);
        EXPECT_EQ(edited_header.group_type, GROUP_COLOR);
        key_on(4, KEY_LEFT);
        EXPECT_EQ(edited_header.group_type, GROUP_DITHERED);
        EXPECT_EQ(edited_header.display_mode, 0); // the first usable, not the former one
        key_on(4, KEY_LEFT);
        EXPECT_EQ(edited_header.group_type, GROUP_GRAY);
    }
}

TEST_F(GroupRowsTest, DisplayModeStepsToTheNearestUsableMode)
{
    // No 640x400, and 1024x768 switched off.
    adapter({0x101, 0x103, 0x105, 0x107, 0x110, 0x113, 0x116, 0x119}, {1, 0, 1, 2, 1, 1, 1});
    struct Case {
        int type, start, key, expected;
    };
    // An unusable mode is stepped over: gray 0 goes to 2 past 640x400, gray 3 to 5 and color 1 to
    // 3 past 1024x768. With nothing usable further on, the mode stays, and Alt does nothing on
    // this row.
    const Case cases[] = {
        {GROUP_GRAY, 0, KEY_RIGHT, 2},  {GROUP_GRAY, 2, KEY_LEFT, 0},
        {GROUP_GRAY, 3, KEY_RIGHT, 5},  {GROUP_DITHERED, 5, KEY_RIGHT, 5},
        {GROUP_GRAY, 0, KEY_LEFT, 0},   {GROUP_COLOR, 1, KEY_RIGHT, 3},
        {GROUP_COLOR, 3, KEY_RIGHT, 3}, {GROUP_COLOR, 0, KEY_ALT_RIGHT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << c.start);
        // The type is set along with the mode because it decides which list the mode is an index
        // into.
        edited_header.group_type = uint8_t(c.type);
        edited_header.display_mode = uint8_t(c.start);
        key_on(5, c.key);
        EXPECT_EQ(edited_header.display_mode, c.expected);
    }
    // The same row names its mode from the list of the type: index 1 is 800x600 in the color list,
    // while index 2 is 640x480 in the list for gray and dithered.
    edited_header.group_type = GROUP_COLOR;
    edited_header.display_mode = 1;
    EXPECT_STREQ(group_row_text(5), "Default display mode       800x600 HiColor");
    edited_header.group_type = GROUP_DITHERED;
    edited_header.display_mode = 2;
    EXPECT_STREQ(group_row_text(5), "Default display mode    640x480 256 colors");
}
