// The writing commands run in the whole program: a fresh machine with the
// program in C:\VIMBRAL, its setup file, a "gray" group TEST of five MIVs
// (a.gif .. e.gif) and a picture in C:\; the keys that reach a command and
// start it; and what a run saw. The fault and kill tables share them.
#pragma once
#include "support/group_files.h"
#include <functional>
#include <string>
#include <vector>

struct Operation {
    const char* name;
    std::vector<int> keys;     // from the start; the last one starts the command
    bool at_page_end;          // the command is F9 at the contact sheet's page end
    const char* clean_records; // first letters of the MIVs' names after a run without fault
};

extern const Operation ADD_TO_GROUP, DELETE_MIVS, MOVE_SELECTED, F9_AT_PAGE_END, SAVE_SETUP,
    MODIFY_GROUP;

constexpr int GROUP_MIVS = 5;

// What one run saw.
struct RunResult {
    int code = -1;
    bool fired = false;    // the fault's call came within the command
    bool stopped = false;  // the program was stopped as if killed
    bool answered = false; // Tab changed the panel, ESC asked to confirm the exit
    bool targa_failed = false;
    int waits = 0;
};

class CommandRunTest : public GroupFileTest {
  protected:
    void fresh();
    // Runs the program through the operation's keys; `arm` is called as the
    // command starts. Questions are answered Yes, messages taken, a
    // "Hardware error" prompt answered with `answer`; afterwards Tab and ESC
    // must be answered and the program ends. A stop (DosStopped) ends the run.
    RunResult run_command(const Operation& op, const std::function<void()>& arm,
                          const std::vector<int>& answer);
    // The group file's bytes.
    std::string group_bytes() const;
    std::string first_letters() const;
    // Record i of the group as fresh() writes it (a.gif is 0).
    static std::string record_of(int i);
    static constexpr const char* GROUP_FILE = "vimbral/test.grp";
};
