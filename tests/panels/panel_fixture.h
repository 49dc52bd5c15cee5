// A machine brought up by the program's own start-up, with group files in
// the group path C: written by the test, and keys fed one per wait.
#pragma once
#include "host/headless.h"
#include "support/group_files.h"
#include "support/screen.h"
#include <cstdint>
#include <string>
#include <vector>

class PanelTest : public GroupFileTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up's first draw of the panels (lists the groups, opens the first).
    void draw_panels();
    // Runs the group or MIV panel with `keys`, then Tab to leave it.
    int run_group(std::vector<int> keys);
    int run_miv(std::vector<int> keys);
    // Runs the panel once per key that leaves it: Tab and Right answer
    // `next`, Shift-Tab and Left `previous`, ESC, F9 and F10 their own codes.
    void expect_panel_keys(int (*run_panel)(), int next, int previous);
    // Whether any recorded screen shows `text`.
    bool shown(const std::string& text) const;
    // The first recorded screen that shows `text` (fails the test when none).
    const Screen& screen_with(const std::string& text) const;

    // Empty "gray" groups g00.grp, g01.grp, ... up to n - 1.
    void write_empty_groups(int n) const;
    // The letters of the file's records in file order, '?' for a record that
    // is none of the test records (lettered_record) whole.
    std::string records_in(const std::string& name) const;
    bool exists(const std::string& name) const;

    std::vector<Screen> screens;
};
