// How the PC's 16 colours reach the terminal: 24-bit where the terminal is
// known to take it, else the nearest entries of the 256-colour palette, else
// the 16 ANSI colours with the bright ones also bold (a terminal's own light
// grey is often so close to its white that only the weight tells them apart;
// white on light grey, a marked row under the cursor, cannot be read at all
// there, and is drawn as underlined black).
#pragma once
#include <cstdint>
#include <string>

enum class ColourKind { DIRECT, PALETTE_256, ANSI_16 };

// The PC colours 0..15 as 8-bit red, green, blue.
extern const uint8_t PC_RGB[16][3];

// The entry of the 256-colour palette nearest to a PC colour, taken from the
// cube and the grey ramp (16..255), which every such terminal shares.
int palette_entry_of(int pc_colour);
// The colour count terminfo gives for `term`; 0 when it has no entry.
int terminfo_colours(const char* term);
// The kind the environment (COLORTERM, TERM, the variables xterm and mlterm
// set) and terminfo's colour count for its TERM point to.
ColourKind colour_kind_of(char** environment, int terminfo_count);
ColourKind terminal_colour_kind(char** environment);

// SGR parameters (no CSI, no "m") for a PC attribute.
std::string attribute_sgr(uint8_t attribute, ColourKind kind);
// Appends CUP to a cell (0-based).
void cursor_to(int row, int column, std::string& out);
// Appends black spaces over a rectangle of cells (0-based); the terminal's
// own background may be white, and not every terminal erases with the
// current colour.
void fill_black(int column, int row, int columns, int rows, ColourKind kind, std::string& out);
