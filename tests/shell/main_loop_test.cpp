/*
 * Drives the whole program with scripted keys and checks the screens it showed. A test hands run()
 * a key list, and run() leaves one Screen per key read in the fixture's screens, so screens[i] is
 * what stood there just before key i was taken. A script therefore has to close whatever it opens
 * and finish with Esc and Enter, which answer the exit prompt and let run() return 0. Text,
 * attributes and the active panel of chosen shots are then compared with the expected values.
 */
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "shell/shell_run.h"
#include "targa/targa.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/text_screen.h"

namespace {

using MainLoopTest = ShellTest;

std::vector<int> active_panels(const std::vector<Screen>& screens)
{
    std::vector<int> panels;
    panels.reserve(screens.size());
    for (const Screen& s : screens) {
        panels.push_back(s.active_panel());
    }
    return panels;
}

TEST_F(MainLoopTest, ArrowsAndTabsCycleThroughThePanels)
{
    // The third Right wraps from panel 3 to 1, and the first Left wraps back from 1 to 3. Tab and
    // Shift-Tab then step the same ring, 1 to 2 and back to 1.
    ASSERT_EQ(run({}, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_TAB,
                       KEY_SHIFT_TAB, KEY_ESC, KEY_ENTER}),
              0)
        << out;
    // One shot per key read; 0 is the exit prompt, where no panel is active.
    EXPECT_EQ(active_panels(screens), (std::vector<int>{1, 2, 3, 1, 3, 2, 1, 2, 1, 0}));
}

// The two lists have equal length, because panels[i] is the active panel at the moment keys[i] is
// read.
struct ExitCase {
    std::vector<int> keys;
    std::vector<int> panels;
};

TEST_F(MainLoopTest, OnlyYesOnTheExitPromptEndsTheLoop)
{
    // The second case leaves the prompt with Esc and the third with Enter on No; both return to
    // panel 2, the one active before. In the last case Down and Up end on Yes again, so Enter
    // leaves the program.
    const ExitCase cases[] = {
        {{KEY_ESC, KEY_ENTER}, {1, 0}},
        {{KEY_RIGHT, KEY_ESC, KEY_ESC, KEY_ESC, KEY_ENTER}, {1, 2, 0, 2, 0}},
        {{KEY_RIGHT, KEY_ESC, KEY_DOWN, KEY_ENTER, KEY_ESC, KEY_ENTER}, {1, 2, 0, 0, 2, 0}},
        {{KEY_ESC, KEY_DOWN, KEY_UP, KEY_ENTER}, {1, 0, 0, 0}},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // screens belongs to the fixture and outlives a run, so it is emptied to compare the shots
        // of this case alone.
        screens.clear();
        EXPECT_EQ(run({}, c.keys), 0) << out;
        // run() sets this flag when the program asks for a key after the last one, and does not
        // clear it, so one case that fails to end keeps it set for the cases after it.
        EXPECT_FALSE(out_of_keys);
        EXPECT_EQ(active_panels(screens), c.panels);
    }
}

TEST_F(MainLoopTest, ExitPromptAsksConfirmExit)
{
    ASSERT_EQ(run({}, {KEY_ESC, KEY_ENTER}), 0) << out;
    // Stops the test here if the prompt did not come up, since screens[1] below would be out of
    // range.
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].rect(31, 11, 15, 4), "┌Confirm exit?┐\n"
                                              "│     Yes     │\n"
                                              "│     No      │\n"
                                              "└─────────────┘");
}

TEST_F(MainLoopTest, CtrlCNeverEndsTheProgram)
{
    // A Ctrl-C arrives as key code 3. Shots 1, 2 and 4 follow one, and each shows the same panel
    // as the shot before it, so the key is read and dropped.
    ASSERT_EQ(run({}, {3, 3, KEY_RIGHT, 3, KEY_ESC, KEY_ENTER}), 0) << out;
    EXPECT_EQ(active_panels(screens), (std::vector<int>{1, 1, 1, 2, 2, 0}));

    // DOS takes a waiting Ctrl-C itself and calls the break handler.
    install_break_handler();
    // With nothing but Ctrl-C queued, the query takes both and reports no key. In the next pair
    // the 'a' behind the Ctrl-C is still there to be reported.
    headless_keys({3, 3});
    EXPECT_FALSE(dos_key_waiting());
    headless_keys({3, 'a'});
    EXPECT_TRUE(dos_key_waiting());
}

struct PrefixCase {
    std::vector<int> keys; // after F9
    std::string prefix;
};

TEST_F(MainLoopTest, F9EditsTheTargaPrefix)
{
    // The field opens empty, so Enter alone gives an empty prefix, while Esc keeps "vl". It holds
    // six characters: G is dropped, and the Backspace after it removes F, leaving "ABCDE". F1 and
    // Left are ignored; had Left moved the cursor, the last case would give "ba".
    const PrefixCase cases[] = {
        {{'A', 'B', KEY_ENTER}, "AB"},
        {{KEY_ENTER}, ""},
        {{'A', 'B', KEY_ESC}, "vl"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', KEY_ENTER}, "ABCDEF"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', KEY_BACKSPACE, KEY_ENTER}, "ABCDE"},
        {{'a', KEY_F1, KEY_LEFT, 'b', KEY_ENTER}, "ab"},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // Undoes the prefix left by the case before. The Esc case shows that the program has
        // filled in "vl" by the time F9 is pressed.
        targa_prefix[0] = 0;
        screens.clear();
        std::vector<int> keys{KEY_F9};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        // Leaves the program once the dialog is closed; each case's own keys must end with the
        // Enter or Esc that closes it.
        keys.insert(keys.end(), {KEY_ESC, KEY_ENTER});
        EXPECT_EQ(run({}, keys), 0) << out;
        EXPECT_EQ(targa_prefix, c.prefix);
    }
}

// A prefix that would not make a plain file name listed back as typed is
// refused when it is entered; the prefix stays as it was.
TEST_F(MainLoopTest, F9RefusesAPrefixThatIsNotAPlainName)
{
    // One name each with a space, a path, a drive, a byte above 0x7F and a trailing dot.
    const std::vector<int> typed[] = {
        {'a', ' ', 'b'}, {'.', '.', '\\', 'q'}, {'c', ':', 'q'}, {'c', 'a', 'f', 0x82}, {'x', '.'},
    };
    for (const std::vector<int>& text : typed) {
        SCOPED_TRACE(testing::PrintToString(text));
        targa_prefix[0] = 0;
        screens.clear();
        std::vector<int> keys{KEY_F9};
        keys.insert(keys.end(), text.begin(), text.end());
        // Enter submits the text, the space dismisses the error message, and Esc and Enter leave
        // the program.
        keys.insert(keys.end(), {KEY_ENTER, ' ', KEY_ESC, KEY_ENTER});
        EXPECT_EQ(run({}, keys), 0) << out;
        EXPECT_EQ(targa_prefix, std::string("vl"));
        ASSERT_GE(screens.size(), 3u);
        // The last three keys are the space, Esc and Enter, so the third shot from the end shows
        // the message whatever the length of the text. For "x." there are 7 shots, and index 4 is
        // the one taken before the space.
        const Screen& message = screens[screens.size() - 3];
        EXPECT_TRUE(message.has("Can't write Targa file"));
    }
}

TEST_F(MainLoopTest, DialogsMakeTheHelpFrameSingleWhileOpen)
{
    // Shots 1 and 2 show the prefix dialog, shot 4 the setup dialog and shot 6 the exit prompt.
    // The prompt leaves the help frame double, unlike the two dialogs.
    ASSERT_EQ(run({}, {KEY_F9, 'X', KEY_ENTER, KEY_F10, KEY_ESC, KEY_ESC, KEY_ENTER}), 0) << out;
    ASSERT_EQ(screens.size(), 7u);
    std::vector<bool> help_double;
    for (const Screen& s : screens) {
        help_double.push_back(s.ch(60, 1) == 0xC9); // "╔" at the help frame's corner
    }
    EXPECT_EQ(help_double, (std::vector<bool>{true, false, false, true, false, true, true}));
    // The prefix dialog: 24 x 3 at 28, 11; the field at column 8 of its inside.
    EXPECT_EQ(screens[2].rect(28, 11, 24, 3), "┌Targa output filename?┐\n"
                                              "│        X             │\n"
                                              "└──────────────────────┘");
    // The field starts at 28 + 1 for the border + 8 = 37, on the middle row, 12. The second check
    // reads the dialog's corner.
    EXPECT_EQ(screens[2].attr(37, 12), 0x0E);
    EXPECT_EQ(screens[2].attr(28, 11), 0x47);
    // The current panel is still the PIC panel after both dialogs.
    EXPECT_EQ(screens[5].active_panel(), 1);
}

TEST_F(MainLoopTest, ScreenLayoutAtStart)
{
    ASSERT_EQ(run({}, {KEY_ESC, KEY_ENTER}), 0) << out;
    const Screen& s = screens[0];
    EXPECT_EQ(s.rect(60, 1, 19, 23), "╔═════════════════╗\n"
                                     "║F1  Add to group ║\n"
                                     "║F2  Change drive ║\n"
                                     "║F3  Info         ║\n"
                                     "║F4  Select all   ║\n"
                                     "║F5  Select none  ║\n"
                                     "║F6               ║\n"
                                     "║F7               ║\n"
                                     "║F8  Delete PICs  ║\n"
                                     "║F9  Output file  ║\n"
                                     "║F10 Setup        ║\n"
                                     "║INS Toggle select║\n"
                                     "║◄─┘ Show PIC     ║\n"
                                     "║                 ║\n"
                                     "║← → Change panel ║\n"
                                     "║ESC Exit program ║\n"
                                     "║                 ║\n"
                                     "║                 ║\n"
                                     "║                 ║\n"
                                     "║                 ║\n"
                                     "║                 ║\n"
                                     "║                 ║\n"
                                     "╚═════════════════╝");
    EXPECT_EQ(s.attr(61, 2), 0x07);
    EXPECT_EQ(s.attr(65, 2), 0x07);
    // Row 20 is one of the empty rows in the lower part of the help panel; the two cells before it
    // lie on the F1 row, in the key name and in the label.
    EXPECT_EQ(s.attr(70, 20), 0x08);

    // Background: double frame, the title on columns 34..45, the notice from column 1.
    EXPECT_EQ(s.rect(0, 0, 1, 1), "╔");
    // One cell more is read on each side of the 12-character title, so a title that is shifted or
    // too long also fails.
    EXPECT_EQ(s.rect(33, 0, 14, 1), "═VIMBRAL v1.0═");
    EXPECT_EQ(s.attr(34, 0), 0x07);
    // ch() compares the code page byte of a cell: 0xBB, 0xBA and 0xBC are the top right corner,
    // the side and the bottom right corner of a double frame.
    EXPECT_EQ(s.ch(79, 0), 0xBB);
    EXPECT_EQ(s.rect(0, 24, 37, 1), "╚Tab/arrows: change panel  ESC: exit═");
    EXPECT_EQ(s.ch(0, 12), 0xBA);
    EXPECT_EQ(s.ch(79, 24), 0xBC);

    // Panel frames: PIC active, MIV and group single; they tile columns 1..59.
    EXPECT_EQ(s.rect(1, 1, 59, 1), "╔════════════════════╗┌─────────────────────────┐┌────────┐");
    EXPECT_EQ(s.rect(1, 23, 59, 1), "╚════════════════════╝└─────────────────────────┘└────────┘");
    // The frames are 22, 27 and 10 cells wide and start at columns 1, 23 and 50. The three cells
    // are the corner of the PIC frame, the corner of the MIV frame and the right edge of the group
    // frame.
    EXPECT_EQ(s.attr(1, 1), 0x07);
    EXPECT_EQ(s.attr(23, 1), 0x08);
    EXPECT_EQ(s.attr(59, 12), 0x08);
}

TEST_F(MainLoopTest, EachPanelShowsItsLabels)
{
    // Labels start at column 65, behind the key names in 61 to 64. Shot 1 has the MIV panel active
    // and shot 2 the group panel. A key without a use in a panel keeps its row, with 13 blanks, so
    // the rows below do not move up.
    ASSERT_EQ(run({}, {KEY_RIGHT, KEY_RIGHT, KEY_ESC, KEY_ENTER}), 0) << out;
    EXPECT_EQ(screens[1].rect(65, 2, 13, 12), "             \n"
                                              "Move selected\n"
                                              "             \n"
                                              "Select all   \n"
                                              "Select none  \n"
                                              "             \n"
                                              "             \n"
                                              "Delete MIVs  \n"
                                              "Output file  \n"
                                              "Setup        \n"
                                              "Toggle select\n"
                                              "Show MIVs    ");
    EXPECT_EQ(screens[2].rect(65, 2, 13, 3), "New group    \n"
                                             "Modify group \n"
                                             "Info         ");
    // Rows 12 and 13 belong to INS and Enter, the same rows as in the other panels.
    EXPECT_EQ(screens[2].rect(65, 12, 13, 2), "Select group \nShow group   ");
}

} // namespace
