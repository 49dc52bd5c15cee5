// Shared set-up of the reader tests: a machine with the input buffer, every
// message box answered at once (its text lands on standard output while the
// text screen is not up), and a sink that keeps the rows it is given.
#pragma once
#include "support/machine.h"
#include "support/picture_rows.h"
#include <cstdint>
#include <string>
#include <vector>

// What capture_sink received, and how it should answer.
struct Capture {
    Rows rows;
    int stop_after = -1; // answer stop_code once this many rows have arrived
    int stop_code = 0;
};
extern Capture capture;
int capture_sink(uint8_t* row, uint16_t length);

class ReaderTest : public MachineTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The messages shown since the last call, one line each.
    static std::string messages();
};

std::string host_file(const std::string& path);
// `good` with `count` of its bytes from `from` on overwritten, where and with
// what the generator `r` says, so each run damages the same way.
std::string damaged(const std::string& good, uint32_t& r, int count, size_t from = 0);
