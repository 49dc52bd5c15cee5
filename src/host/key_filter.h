// Terminal input made safe for libtermkey before it sees it, and the
// terminal's answers to the host's queries taken out of it.
//
// libtermkey 0.22 folds a CSI's private marker (< = > ?) and intermediate
// bytes (20h-2Fh) into the command it indexes its key table with, so such a
// sequence makes it read far outside the table; it also writes past its 16
// parameters and takes code points from CSI 27;m;c ~ and CSI c u unchecked.
// The filter hands on plain bytes, SS3 and the CSIs termkey reads safely
// (digits and ";" within those limits); it drops every other CSI, mouse
// reports and control strings (DCS, OSC) whole. rxvt's shifted keys end in
// "$" (ESC [ 2 $): they are handed on alone, so that what is typed after
// them cannot become part of the sequence.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Answers of the terminal to the host's own queries, seen among the keys.
struct TerminalReplies {
    bool device_attributes = false; // a primary device attributes answer came
    bool sixel = false;             // ... and it listed 4 (sixel graphics)
    int cell_width = 0;             // CSI 16 t answer, in pixels
    int cell_height = 0;
    int sixel_width = 0; // XTSMGRAPHICS answer: the largest sixel picture, in pixels
    int sixel_height = 0;
};

enum class FilterState { GROUND, ESCAPE, CSI, CSI_DROPPED, STRING, STRING_ESCAPE };

// What the filter keeps between reads.
struct KeyFilter {
    FilterState state = FilterState::GROUND;
    std::string held;  // the CSI begun so far
    int escapes = 0;   // ESCs before it: Alt for it, given or dropped with it
    int utf8_left = 0; // continuation bytes still due to a UTF-8 character
};

// What termkey may be given: `bytes`, to be taken as they stand (as when the
// ESC wait runs out) at each offset in `cuts`.
struct FilteredInput {
    std::string bytes;
    std::vector<size_t> cuts;
};

void filter_key_input(KeyFilter& filter, const char* bytes, size_t length, FilteredInput& out,
                      TerminalReplies& replies);
// Whether a sequence is begun and may still go on.
bool filter_pending(const KeyFilter& filter);
// The wait ran out: a lone ESC is handed on, a sequence begun is dropped.
void filter_flush(KeyFilter& filter, FilteredInput& out);
