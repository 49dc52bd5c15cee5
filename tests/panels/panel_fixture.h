// A machine brought up by the program's own start-up, with group files in
// the group path C: written by the test, and keys fed one per wait.
#pragma once
#include "host/headless.h"
#include "store/group_store.h"
#include "support/machine.h"
#include <cstdint>
#include <string>
#include <vector>

// The screen as it stood when the program waited for a key.
struct Screen {
    std::string text;              // 25 rows of UTF-8, joined with '\n'
    std::vector<std::string> rows; // the same, one row each
    uint8_t cells[80 * 25 * 2];    // characters and attributes
    uint8_t attr(int x, int y) const { return cells[(y * 80 + x) * 2 + 1]; }
    bool has(const std::string& s) const { return text.find(s) != std::string::npos; }
    // A rectangle as text, rows joined with '\n'.
    std::string rect(int x, int y, int width, int height) const;
};

class PanelTest : public MachineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up's first draw of the panels (lists the groups, opens the first).
    void draw_panels();
    // Feeds `keys` one per wait, recording the screen at each wait.
    void feed(const std::vector<int>& keys);
    // Runs the group or MIV panel with `keys`, then Tab to leave it.
    int run_group(std::vector<int> keys);
    int run_miv(std::vector<int> keys);
    // Whether any recorded screen shows `text`.
    bool shown(const std::string& text) const;
    // The first recorded screen that shows `text` (fails the test when none).
    const Screen& screen_with(const std::string& text) const;

    static GroupHeader header(uint8_t type, uint8_t width, uint8_t height, uint16_t count);
    static uint32_t record_size(const GroupHeader& h);
    // Record i of a test group: pic_name "<letter>.gif" (a, b, c, ...) and
    // pixels all (i * 7 + 1), so both parts tell the records apart.
    static std::string record(const GroupHeader& h, int i);
    void write_group(const std::string& name, const GroupHeader& h);
    // The letters of the file's records in file order, '?' for a record that
    // is none of the test records whole.
    std::string records_in(const std::string& name) const;
    // Whether the file is a group whose length is exactly its counted records.
    ::testing::AssertionResult valid_group(const std::string& name) const;
    GroupHeader header_in(const std::string& name) const;
    bool exists(const std::string& name) const;

    std::vector<Screen> screens;
};
