// Disk full and hardware errors at every file call of the commands that
// write. Each command runs in the whole program once per fault kind and per
// call it makes, with the fault on that call. Afterwards the group file
// opens and its length agrees with its header, a Targa file that was not
// reported as failed is whole, and the main loop still answers keys.
#include "host/headless.h"
#include "panels/pic_fixture.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "shell/dos_handlers.h"
#include "shell/globals.h"
#include "shell/setup_options.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "support/group_files.h"
#include "support/machine.h"
#include "textui/keys.h"
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct FaultKind {
    const char* name;
    DosOp op;
    int host_errno;
    int partial_bytes;
    std::vector<int> answer; // to the "Hardware error" prompt
};

const FaultKind KINDS[] = {
    {"disk full, nothing written", DosOp::WRITE, ENOSPC, 0, {}},
    {"disk full, part written", DosOp::WRITE, ENOSPC, 5, {}},
    {"hardware error, Fail", DosOp::ANY, EIO, 0, {KEY_DOWN, KEY_DOWN, KEY_ENTER}},
    {"hardware error, Retry", DosOp::ANY, EIO, 0, {KEY_DOWN, KEY_ENTER}},
    {"hardware error, Ignore", DosOp::ANY, EIO, 0, {KEY_ENTER}},
};

struct Operation {
    const char* name;
    std::vector<int> keys;     // from the start; the last one starts the command
    bool at_page_end;          // the command is F9 at the contact sheet's page end
    const char* clean_records; // first letters of the MIVs' names after a run without fault
};

const Operation OPERATIONS[] = {
    {"Add to group", {KEY_DOWN, KEY_F1}, false, "abcdep"},
    {"Delete MIVs", {KEY_TAB, KEY_F4, KEY_F8}, false, ""},
    {"Move selected",
     {KEY_TAB, KEY_INS, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_INS, KEY_UP, KEY_UP, KEY_F2},
     false,
     "bcead"},
    {"F9 on a contact sheet page", {KEY_SHIFT_TAB, KEY_ENTER}, true, "abcde"},
    {"save_setup", {KEY_F10, KEY_F10}, false, "abcde"},
};

constexpr int GROUP_MIVS = 5;
constexpr int MAX_WAITS = 300;
constexpr uint64_t TARGA_SIZE = 18 + 768 + 320 * 200; // display mode 0 is 320 x 200

// The panel whose frame is double (1 PIC, 2 MIV, 3 group), 0 for none.
int active_panel()
{
    if (headless_char(1, 1) == 0xC9)
        return 1;
    if (headless_char(23, 1) == 0xC9)
        return 2;
    if (headless_char(50, 1) == 0xC9)
        return 3;
    return 0;
}

bool on_screen(const std::string& text)
{
    return headless_screen().find(text) != std::string::npos;
}

// "Delete a.gif?" (or "Delete ?" for a record whose name is gone), not the
// help box's "Delete MIVs".
bool delete_question_shown()
{
    std::string screen = headless_screen();
    for (size_t at = screen.find("Delete "); at != std::string::npos;
         at = screen.find("Delete ", at + 1)) {
        size_t end = screen.find_first_of(" ?", at + 7);
        if (end != std::string::npos && screen[end] == '?')
            return true;
    }
    return false;
}

// What one run saw.
struct RunResult {
    int code = -1;
    bool fired = false;    // the fault's call came within the command
    bool answered = false; // Tab changed the panel, ESC asked to confirm the exit
    bool targa_failed = false;
    int waits = 0;
};

} // namespace

class FaultTableTest : public MachineTest {
  protected:
    // A fresh machine with the program in C:\VIMBRAL, its setup file (no
    // aspect question), a "gray" group of five MIVs and a picture in C:\.
    void fresh()
    {
        TearDown();
        SetUp();
        group_path[0] = output_path[0] = targa_prefix[0] = open_group_name[0] = 0;
        vesa_info_flag = false;
        setup = SetupOptions{};
        critical_error_flag = 0;
        group = OpenGroup{};
        write_file("vimbral/setup.vl", std::string(7, '\1'));
        GroupHeader h = test_group_header(GROUP_GRAY, 72, 54, GROUP_MIVS);
        auto record = [&](int i) {
            MivHeader m = test_miv_header(std::string(1, char('a' + i)) + ".gif", "DISK");
            m.image_width = 72;
            m.image_height = 54;
            return miv_record(h, m, char(i * 7 + 1));
        };
        write_file("vimbral/test.grp", group_file(h, record));
        write_file("pic.gif", make_gif(80, 60));
    }

    RunResult run_command(const Operation& op, const FaultKind& kind, int skip)
    {
        RunResult r;
        enum { DRIVE, COMMAND, AFTER_TAB, AFTER_ESC, DONE } phase = DRIVE;
        size_t step = 0;
        bool triggered = false;
        int panel_before = 0;
        auto start_command = [&] {
            dos_inject_fault(DosFault{"", kind.op, kind.host_errno, skip, 1, kind.partial_bytes});
            triggered = true;
            phase = COMMAND;
        };
        headless_on_wait([&] {
            if (++r.waits > MAX_WAITS)
                return; // the program is stuck: the run ends out of keys
            if (phase == DRIVE) {
                int key = op.keys[step++];
                if (step == op.keys.size() && !op.at_page_end)
                    start_command();
                else if (step == op.keys.size())
                    phase = COMMAND;
                headless_key(key);
            } else if (video.graphics) {
                // At a page end: F9 once (the command), then ESC.
                if (op.at_page_end && !triggered) {
                    start_command();
                    headless_key(KEY_F9);
                } else {
                    headless_key(KEY_ESC);
                }
            } else if (on_screen("Hardware error")) {
                for (int key : kind.answer)
                    headless_key(key);
            } else if (on_screen("Hit a key")) {
                r.targa_failed |= on_screen("Can't write Targa file");
                headless_key(KEY_ENTER);
            } else if (delete_question_shown()) {
                headless_keys({KEY_UP, KEY_ENTER}); // "Delete x.gif?": Yes
            } else if (phase == COMMAND) {
                // Back in a panel with nothing asked: the command is over.
                r.fired = dos_faults_left() == 0;
                dos_clear_faults();
                panel_before = active_panel();
                phase = AFTER_TAB;
                headless_key(KEY_TAB);
            } else if (phase == AFTER_TAB) {
                r.answered = active_panel() != 0 && active_panel() != panel_before;
                phase = AFTER_ESC;
                headless_key(KEY_ESC);
            } else if (phase == AFTER_ESC && on_screen("Confirm exit?")) {
                phase = DONE;
                headless_key(KEY_ENTER);
            }
        });
        std::string program = "C:\\VIMBRAL\\VIMBRAL.EXE";
        char* argv[] = {program.data(), nullptr};
        try {
            r.code = parse_command_line(1, argv);
        } catch (const HeadlessExit& exit) {
            r.code = exit.code;
        } catch (const HeadlessOutOfKeys&) {
            r.code = -2;
        }
        headless_on_wait(nullptr);
        dos_clear_faults();
        headless_take_stdout();
        r.answered = r.answered && phase == DONE;
        return r;
    }

    std::string first_letters() const
    {
        std::string bytes = read_file("vimbral/test.grp"), letters;
        for (size_t at = GROUP_HEADER_SIZE; at < bytes.size(); at += 41 + 72 * 54)
            letters += bytes[at];
        return letters;
    }

    // The group file opens, and its length is exactly its counted records.
    ::testing::AssertionResult group_sound()
    {
        std::string bytes = read_file("vimbral/test.grp");
        GroupHeader h{};
        memcpy(&h, bytes.data(), std::min(bytes.size(), sizeof h));
        uint64_t expected = GROUP_HEADER_SIZE + uint64_t(h.miv_count) * (41 + 72 * 54);
        if (bytes.size() != expected)
            return ::testing::AssertionFailure()
                   << "the group file is " << bytes.size() << " bytes, its " << h.miv_count
                   << " records make " << expected;
        bool opens = open_group("TEST");
        close_group();
        if (!opens)
            return ::testing::AssertionFailure() << "the group file does not open";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(FaultTableTest, EveryCallOfEveryWritingCommandFailsSafely)
{
    for (const Operation& op : OPERATIONS) {
        for (const FaultKind& kind : KINDS) {
            int calls = 0;
            for (int skip = 0;; skip++) {
                SCOPED_TRACE(std::string(op.name) + ", " + kind.name + ", call " +
                             std::to_string(skip));
                fresh();
                RunResult r = run_command(op, kind, skip);
                EXPECT_EQ(r.code, 0)
                    << "the program did not end normally after " << r.waits << " waits";
                EXPECT_TRUE(r.answered) << "the main loop did not answer Tab and ESC";
                EXPECT_TRUE(group_sound());
                if (op.at_page_end && !r.targa_failed) {
                    std::string targa = host("vimbral/vl00.tga").string();
                    EXPECT_TRUE(std::filesystem::exists(targa));
                    EXPECT_EQ(std::filesystem::file_size(targa), TARGA_SIZE)
                        << "a Targa file reported as written is not whole";
                }
                if (!r.fired) {
                    // No call was left to fail: the command ran as it should.
                    EXPECT_EQ(first_letters(), op.clean_records);
                    break;
                }
                calls++;
            }
            EXPECT_GT(calls, 0) << op.name << " made no call a fault of kind " << kind.name
                                << " could hit";
        }
    }
}
