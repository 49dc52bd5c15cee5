// Whole runs of the program on the headless machine: the program lives in
// C:\VIMBRAL, keys are handed over one at a time, and the screen is recorded
// each time the program waits for one.
#pragma once
#include "support/machine.h"
#include <cstdint>
#include <string>
#include <vector>

// The screen as it stood when the program waited for a key.
struct Snapshot {
    uint8_t cells[80 * 25 * 2];
    std::vector<std::string> rows; // UTF-8 text
    uint8_t ch(int x, int y) const { return cells[(y * 80 + x) * 2]; }
    uint8_t attr(int x, int y) const { return cells[(y * 80 + x) * 2 + 1]; }
    // The text of a rectangle, rows joined with '\n'.
    std::string text(int x, int y, int width, int height) const;
    // The panel whose frame is double (1 PIC, 2 MIV, 3 group), 0 for none.
    int active_panel() const;
    bool help_frame_double() const { return ch(60, 1) == 0xC9; }
};

class ShellTest : public MachineTest {
  protected:
    void SetUp() override;

    // Runs the program with these arguments, feeding `keys` one per wait.
    // Returns the exit code (from a normal end or from the program's exit).
    int run(const std::vector<std::string>& args, const std::vector<int>& keys);

    static constexpr const char* PROGRAM = "C:\\VIMBRAL\\VIMBRAL.EXE";
    std::vector<Snapshot> shots;
    std::string out; // standard output of the run
    bool out_of_keys = false;
};

Snapshot take_snapshot();
