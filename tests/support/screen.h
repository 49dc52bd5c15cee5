// The text screen as it stood at one moment, and the screens kept each time
// the program waited for a key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Screen {
    std::string cells;             // 80 x 25 cells: character (code page 437), attribute
    std::vector<std::string> rows; // the characters as UTF-8, one row each
    std::string text;              // the rows joined with '\n'

    uint8_t ch(int x, int y) const { return uint8_t(cells[size_t(y * 80 + x) * 2]); }
    uint8_t attr(int x, int y) const { return uint8_t(cells[size_t(y * 80 + x) * 2 + 1]); }
    bool has(const std::string& s) const { return text.find(s) != std::string::npos; }
    // A rectangle as UTF-8, rows joined with '\n'.
    std::string rect(int x, int y, int width, int height) const;
    // Part of one row as the code page 437 bytes stored.
    std::string chars(int x, int y, int width) const;
    // The panel whose frame is double (1 PIC, 2 MIV, 3 group), 0 for none.
    int active_panel() const;
};

Screen screen_now();
// Fills the text screen with a pattern that differs in every cell, so a
// wrong restore or a stray write shows.
void fill_screen_pattern();

// From now on, each time the program waits for a key the screen is added
// to `screens` and the next of `keys` given; once they run out none is, and
// the wait ends the run (HeadlessOutOfKeys).
void keep_screens(std::vector<Screen>& screens, std::vector<int> keys);
