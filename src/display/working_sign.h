// A sign on the screen of a picture being shown while its library decodes
// the whole picture before the first row: "READING NAME" in a framed box
// in the middle, its dots counting while the wait goes on. It comes only
// once the wait has lasted a moment, so a picture that is ready at once
// never shows it, and it goes before the first row is drawn, the pixels
// under it put back, so the picture is drawn on the screen as it would be
// without it.
#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

struct WorkingSign {
    bool hicolor = false; // the mode's pixels are 5:5:5 words
    bool waiting = false; // the wait has begun
    bool tried = false;   // to show it: a screen too small has none
    bool shown = false;
    bool rows_begun = false; // no sign once the picture is being drawn
    std::chrono::steady_clock::time_point since;
    int dots = 0; // drawn after the name
    int16_t x = 0, y = 0, width = 0, height = 0;
    int scale = 1;
    uint16_t ink = 0, paper = 0;
    std::vector<uint16_t> under; // the pixels the box covers
};

// For a showing's sink while the library decodes: the sign after a moment,
// then its dots; a key that ends the showing stops it (the key is taken),
// STOPPED_BY_USER, else 1.
int wait_with_sign(WorkingSign& sign, const char* name);
// Before a row is drawn: the sign goes, with the pixels it covered.
void take_sign_away(WorkingSign& sign);
