// Whole runs of the program on the headless machine: the program lives in
// C:\VIMBRAL, keys are handed over one at a time, and the screen is recorded
// each time the program waits for one.
#pragma once
#include "support/machine.h"
#include "support/screen.h"
#include <cstdint>
#include <string>
#include <vector>

// The argv of these words, ended by a null; it points into them.
std::vector<char*> argv_of(std::vector<std::string>& words);

class ShellTest : public MachineTest {
  protected:
    void SetUp() override;

    // Runs the program with these arguments, feeding `keys` one per wait.
    // Returns the exit code (from a normal end or from the program's exit).
    int run(const std::vector<std::string>& args, const std::vector<int>& keys);

    static constexpr const char* PROGRAM = "C:\\VIMBRAL\\VIMBRAL.EXE";
    std::vector<Screen> screens;
    std::string out; // standard output of the run
    bool out_of_keys = false;
};
