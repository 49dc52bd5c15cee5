// "Change drive": the drives offered, ESC, a drive that fails to answer.
#include "host/headless.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_fixture.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include <cerrno>

namespace {

class DriveChoiceTest : public PicPanelTest {
  protected:
    void SetUp() override
    {
        PicPanelTest::SetUp();
        make_dir("edrive/PICS");
        write_file("edrive/e.gif", "x");
        write_file("c.gif", "x");
        dos_set_drives({DriveEntry{'C', root.string(), "CDISK"},
                        DriveEntry{'E', host("edrive").string(), "EDISK"}});
        dos_set_current_host_dir(root.string());
    }
};

// "Choose new drive" with two drives: 18 wide at 30, 11; choices at 37.
TEST_F(DriveChoiceTest, OffersTheDrivesThatAnswerFromTheCurrentOne)
{
    std::string prompt;
    int c_attr = 0;
    headless_on_wait([&] {
        prompt = headless_text(30, 11, 18, 4);
        c_attr = headless_attr(37, 12);
        headless_keys({KEY_ESC});
    });
    EXPECT_FALSE(choose_drive());
    EXPECT_EQ(prompt, "┌Choose new drive┐\n"
                      "│       C:       │\n"
                      "│       E:       │\n"
                      "└────────────────┘");
    EXPECT_EQ(c_attr, 0x1E);
    EXPECT_EQ(dos_current_drive(), 2);
}

TEST_F(DriveChoiceTest, F2ChangesDriveAndListsItsCurrentDirectory)
{
    draw_pic_panel();
    move_to(0);
    keep_screens(screens, {KEY_DOWN, KEY_ENTER});
    press(KEY_F2);
    EXPECT_EQ(dos_current_drive(), 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"PICS", "e.gif"}));
    EXPECT_EQ(headless_text(2, 2, 20, 2), "E:\\                 \n"
                                          "[EDISK]             ");
    EXPECT_EQ(pic_list.cursor, 0);
}

// The name of the directory left is the new drive's: ".." right after the
// change puts the cursor on it.
TEST_F(DriveChoiceTest, ParentAfterAChangeOfDriveFindsTheDirectoryLeft)
{
    make_dir("edrive/AAA");
    dos_select_drive(4);
    ASSERT_EQ(dos_chdir("PICS"), DOS_OK);
    dos_select_drive(2);
    draw_pic_panel();
    keep_screens(screens, {KEY_DOWN, KEY_ENTER});
    press(KEY_F2);
    ASSERT_EQ(names(), (std::vector<std::string>{".."}));
    EXPECT_STREQ(start_dir_name, "PICS");
    move_to(0);
    press(KEY_ENTER);
    ASSERT_EQ(names(), (std::vector<std::string>{"AAA", "PICS", "e.gif"}));
    EXPECT_EQ(pic_list.cursor, 1);
}

TEST_F(DriveChoiceTest, DriveThatFailsIsOfferedAgain)
{
    dos_inject_fault(DosFault{"edrive", DosOp::FIND, EIO});
    // E:, then Fail at "Hardware error", then E: again, which answers now.
    keep_screens(screens,
                 {KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER});
    EXPECT_TRUE(choose_drive());
    ASSERT_EQ(screens.size(), 7u);
    EXPECT_TRUE(screens[2].has("Hardware error"));
    EXPECT_TRUE(screens[5].has("Choose new drive"));
    EXPECT_EQ(dos_current_drive(), 4);
}

TEST_F(DriveChoiceTest, EarlierFailureDoesNotRefuseTheDrive)
{
    critical_error_flag = 1; // left by some other DOS call
    keep_screens(screens, {KEY_DOWN, KEY_ENTER});
    EXPECT_TRUE(choose_drive());
    EXPECT_EQ(screens.size(), 2u);
    EXPECT_EQ(dos_current_drive(), 4);
}

TEST_F(DriveChoiceTest, OnlyTheFirstTenDrivesAreOffered)
{
    std::vector<DriveEntry> drives;
    for (char letter = 'C'; letter <= 'N'; ++letter) {
        drives.push_back(DriveEntry{letter, root.string(), ""});
    }
    dos_set_drives(drives);
    dos_select_drive('N' - 'A');
    // Ten choices: a window of height 12 at row 7, choices from row 8.
    std::string choices;
    headless_on_wait([&] {
        choices = headless_text(37, 8, 4, 10);
        headless_keys({KEY_ENTER});
    });
    EXPECT_TRUE(choose_drive());
    EXPECT_EQ(choices, " C: \n D: \n E: \n F: \n G: \n H: \n I: \n J: \n K: \n L: ");
    EXPECT_EQ(dos_current_drive(), 2); // the first choice stood first
}

} // namespace
