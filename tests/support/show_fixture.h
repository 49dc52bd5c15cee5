// Set-up of the full-screen picture tests: the text screen up, the modes a
// test offers detected and usable, the input buffer, and the key waits of a
// showing counted and answered (the screen can be looked at first).
#pragma once
#include "support/machine.h"
#include "support/screen.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ShowTest : public MachineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The adapter offers these modes (all by default); all gates are on.
    void offer(const std::vector<uint16_t>& modes);
    // Answers every key wait: calls look (wait number from 0), then queues a key.
    void on_waits(const std::function<void(int)>& look);

    int waits = 0;
};
