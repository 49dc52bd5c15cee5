/*
 * Runs the whole program for one operation, playing the user from a callback that is called
 * whenever the program waits for input. The callback reads the screen, sends the next key, and
 * arms the caller's fault just before the key that gives the command. Once the command is over it
 * tries TAB and ESC to see whether the program still answers, then leaves through the exit
 * question. Each run is to start from fresh(), which rebuilds the machine, the globals and the
 * files; the group file can be read back afterwards.
 */
#include "panels/command_runs.h"
#include "host/headless.h"
#include "panels/pic_fixture.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "setup/setup_options.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "support/screen.h"
#include "targa/targa.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"

// With the flag false, the last key is the command itself: here KEY_DOWN is sent first, and KEY_F1
// only after the fault is armed.
const Operation ADD_TO_GROUP{"Add to group", {KEY_DOWN, KEY_F1}, false, "abcdep"};
const Operation DELETE_MIVS{"Delete MIVs", {KEY_TAB, KEY_F4, KEY_F8}, false, ""};
const Operation MOVE_SELECTED{
    "Move selected",
    {KEY_TAB, KEY_INS, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_INS, KEY_UP, KEY_UP, KEY_F2},
    false,
    "bcead"};
// With the flag true, the keys only lead to the page; run_command sends F9 itself once graphics
// are up.
const Operation F9_AT_PAGE_END{
    "F9 on a contact sheet page", {KEY_SHIFT_TAB, KEY_ENTER}, true, "abcde"};
const Operation SAVE_SETUP{"save_setup", {KEY_F10, KEY_F10}, false, "abcde"};
// The X displacement (third row) one more.
const Operation MODIFY_GROUP{"Modify group",
                             {KEY_SHIFT_TAB, KEY_F2, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_ENTER},
                             false,
                             "abcde"};

namespace {

constexpr int MAX_WAITS = 300;

// "Delete a.gif?" (or "Delete ?" for a record whose name is gone), not the
// help box's "Delete MIVs".
bool delete_question_shown(const std::string& screen)
{
    // "Delete " is 7 characters long, so the search for a space or question mark starts at the
    // name. "Delete a.gif?" meets the question mark first and counts; "Delete MIVs " meets a space
    // first, and the search goes on to the next match.
    for (size_t at = screen.find("Delete "); at != std::string::npos;
         at = screen.find("Delete ", at + 1)) {
        size_t end = screen.find_first_of(" ?", at + 7);
        if (end != std::string::npos && screen[end] == '?') {
            return true;
        }
    }
    return false;
}

GroupHeader fresh_header()
{
    return group_header(GROUP_GRAY, 72, 54, GROUP_MIVS);
}

} // namespace

std::string CommandRunTest::record_of(int i)
{
    return lettered_record(fresh_header(), i);
}

void CommandRunTest::fresh()
{
    // Tearing down and setting up again lets one test make many runs. The files are written after
    // that, so that they land in the new machine.
    TearDown();
    SetUp();
    group_path[0] = output_path[0] = targa_prefix[0] = open_group_name[0] = 0;
    vesa_info_flag = false;
    setup = SetupOptions{};
    critical_error_flag = 0;
    group = OpenGroup{};
    write_file("vimbral/setup.vl", std::string(7, '\1'));
    write_group(GROUP_FILE, fresh_header());
    write_file("pic.gif", make_gif(80, 60));
}

RunResult CommandRunTest::run_command(const Operation& op, const std::function<void()>& arm,
                                      const std::vector<int>& answer)
{
    RunResult r;
    // The phases advance one way, from DRIVE to DONE; boxes and questions are answered in between
    // without changing the phase.
    enum { DRIVE, COMMAND, AFTER_TAB, AFTER_ESC, DONE } phase = DRIVE;
    size_t step = 0;
    bool triggered = false;
    int panel_before = 0;
    auto start_command = [&] {
        arm();
        triggered = true;
        phase = COMMAND;
    };
    headless_on_wait([&] {
        if (++r.waits > MAX_WAITS) {
            return; // the program is stuck: the run ends out of keys
        }
        Screen screen = screen_now();
        if (phase == DRIVE) {
            int key = op.keys[step++];
            // step has already moved on, so equality means that key is the last one. Arming comes
            // before the key is queued, so earlier file work does not use up the fault.
            if (step == op.keys.size() && !op.at_page_end) {
                start_command();
            } else if (step == op.keys.size()) {
                phase = COMMAND;
            }
            // Graphics are tested before any text, and a page gets its F9 only once; later waits
            // in graphics get ESC.
            headless_key(key);
        } else if (video.graphics) {
            // At a page end: F9 once (the command), then ESC.
            if (op.at_page_end && !triggered) {
                start_command();
                headless_key(KEY_F9);
            } else {
                headless_key(KEY_ESC);
            }
        } else if (screen.has("Hardware error")) {
            for (int key : answer) {
                headless_key(key);
            }
        } else if (screen.has("Hit a key")) {
            // Once seen, the failure stays noted even if other boxes follow.
            r.targa_failed |= screen.has("Can't write Targa file");
            headless_key(KEY_ENTER);
        } else if (delete_question_shown(screen.text)) {
            headless_keys({KEY_UP, KEY_ENTER}); // "Delete x.gif?": Yes
        } else if (phase == COMMAND) {
            // Back in a panel with nothing asked: the command is over.
            r.fired = dos_faults_left() == 0;
            dos_clear_faults();
            panel_before = screen.active_panel();
            phase = AFTER_TAB;
            headless_key(KEY_TAB);
        } else if (phase == AFTER_TAB) {
            // TAB must have moved to another panel, which shows that the program still takes keys.
            r.answered = screen.active_panel() != 0 && screen.active_panel() != panel_before;
            phase = AFTER_ESC;
            headless_key(KEY_ESC);
        } else if (phase == AFTER_ESC && screen.has("Confirm exit?")) {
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
    } catch (const DosStopped&) {
        r.stopped = true;
    }
    // The callback refers to locals of this call, so it must be removed before returning; faults
    // and the write stop are cleared so that they do not reach the next run.
    headless_on_wait(nullptr);
    dos_clear_faults();
    dos_stop_at_write(0);
    headless_take_stdout();
    // A panel change alone is not enough: the run must also have got as far as the exit question.
    r.answered = r.answered && phase == DONE;
    return r;
}

std::string CommandRunTest::group_bytes() const
{
    return read_file(GROUP_FILE);
}

std::string CommandRunTest::first_letters() const
{
    // Letters come in file order, so a moved record shows as a changed string such as "bcead" for
    // "abcde".
    std::string letters;
    for (const std::string& record : group_records_in(group_bytes())) {
        letters += record[0];
    }
    return letters;
}
