/*
 * Tests the text renderer by replaying the escape sequences it writes in a small terminal model
 * and comparing the resulting grid with the character and attribute cells that were drawn. The
 * renderer remembers what it last sent, so most of these tests keep one renderer over several
 * frames, and the model must be fed the frames in the same order to stay in step with it. Where
 * the exact bytes matter, as for an unchanged frame or a lone cursor move, the output string
 * itself is compared. Smaller tests check the colour tables, the choice of colour kind, the size
 * notice and the cursor shape.
 */
#include "host/text_render.h"
#include "platform/cp437.h"
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>

namespace {

// A small terminal: enough of ECMA-48 to replay what the renderer writes
// (CUP, ED, SGR colours and bold, private modes, DECSCUSR, UTF-8 text).
struct Terminal {
    // The grids are row by row, indexed through at(). Colours are PC numbers 0 to 15; -1 is the
    // terminal's own default and -2 a colour outside the PC table, so neither can match an
    // attribute.
    int columns, rows;
    std::vector<uint32_t> glyph;
    std::vector<int> fg, bg;
    std::vector<bool> bold, underline;
    int row = 0, col = 0, cur_fg = -1, cur_bg = -1;
    bool cur_bold = false, cur_underline = false, cursor_visible = true, synchronized = false;

    explicit Terminal(int columns_ = TEXT_COLUMNS, int rows_ = TEXT_ROWS)
        : columns(columns_), rows(rows_)
    {
        clear();
    }
    // Leaves the position and the current colours alone. The background becomes -1 and not 0, so a
    // cell that was erased but never painted can be told from a black one.
    void clear()
    {
        size_t cells = size_t(columns) * size_t(rows);
        glyph.assign(cells, ' ');
        fg.assign(cells, -1);
        bg.assign(cells, -1); // the terminal's own background
        bold.assign(cells, false);
        underline.assign(cells, false);
    }
    size_t at(int r, int c) const { return size_t(r) * size_t(columns) + size_t(c); }
    static int colour_of(int r, int g, int b)
    {
        for (int i = 0; i < 16; ++i) {
            if (PC_RGB[i][0] == r && PC_RGB[i][1] == g && PC_RGB[i][2] == b) {
                return i;
            }
        }
        return -2;
    }
    // Inverts palette_entry_of by search, which works because the sixteen entries are distinct.
    static int colour_of_entry(int entry)
    {
        for (int i = 0; i < 16; ++i) {
            if (palette_entry_of(i) == entry) {
                return i;
            }
        }
        return -2;
    }
    void sgr(const std::vector<int>& p)
    {
        // ANSI numbers colours with red as bit 0 and blue as bit 2, the PC the other way round:
        // ANSI 1 (red) is PC 4, ANSI 3 is PC 6, while 0, 2, 5 and 7 stay put.
        static const int PC_OF_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        // Parameters act from left to right on the current state. "0;1;93;44" resets, sets bold,
        // then foreground 8 + 6 = 14 and background 1, which is attribute 1Eh.
        for (size_t i = 0; i < p.size(); ++i) {
            int v = p[i];
            if (v == 0) {
                cur_fg = cur_bg = -1;
                cur_bold = cur_underline = false;
            } else if (v == 1 || v == 22) {
                cur_bold = v == 1;
            } else if (v == 4 || v == 24) {
                cur_underline = v == 4;
            } else if (v >= 30 && v <= 37) {
                cur_fg = PC_OF_ANSI[v - 30];
            } else if (v >= 90 && v <= 97) {
                cur_fg = 8 + PC_OF_ANSI[v - 90];
            } else if (v >= 40 && v <= 47) {
                cur_bg = PC_OF_ANSI[v - 40];
            } else if (v >= 100 && v <= 107) {
                cur_bg = 8 + PC_OF_ANSI[v - 100];
            } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                (v == 38 ? cur_fg : cur_bg) = colour_of(p[i + 2], p[i + 3], p[i + 4]);
                // Skips the 2 and the three components; the loop's own step passes the 38 or 48,
                // so a background may follow in the same sequence.
                i += 4;
            } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
                (v == 38 ? cur_fg : cur_bg) = colour_of_entry(p[i + 2]);
                i += 2;
            } else {
                ADD_FAILURE() << "unexpected SGR " << v;
            }
        }
    }
    // No parse state is kept between calls, so each string must hold whole sequences. A failed
    // ASSERT here returns from feed alone; the calling test goes on.
    void feed(const std::string& s)
    {
        size_t i = 0;
        while (i < s.size()) {
            unsigned char b = s[i];
            if (b == 0x1b) {
                ASSERT_LT(i + 1, s.size());
                ASSERT_EQ(s[i + 1], '[');
                size_t j = i + 2;
                bool priv = j < s.size() && s[j] == '?';
                j += priv;
                // Starting with one zero makes a sequence without parameters read as 0, which for
                // SGR is a reset.
                std::vector<int> params{0};
                while (j < s.size() && (isdigit((unsigned char)s[j]) || s[j] == ';')) {
                    if (s[j] == ';') {
                        params.push_back(0);
                    } else {
                        params.back() = params.back() * 10 + (s[j] - '0');
                    }
                    ++j;
                }
                // The space is an intermediate byte: "3 q" is DECSCUSR. It is accepted below
                // without effect, as the model keeps no cursor shape.
                bool space = j < s.size() && s[j] == ' ';
                j += space;
                ASSERT_LT(j, s.size());
                char final = s[j];
                i = j + 1;
                // h sets a private mode and l clears it. Modes other than 25 (cursor) and 2026
                // (synchronized output) are passed over without a failure.
                if (priv) {
                    if (params[0] == 25) {
                        cursor_visible = final == 'h';
                    } else if (params[0] == 2026) {
                        synchronized = final == 'h';
                    }
                } else if (space && final == 'q') {
                } else if (final == 'H') {
                    // CUP counts from 1, the grid from 0: "4;11" is row 3, column 10.
                    row = params[0] - 1;
                    col = params.size() > 1 ? params[1] - 1 : 0;
                } else if (final == 'J') {
                    clear();
                } else if (final == 'm') {
                    sgr(params);
                } else {
                    ADD_FAILURE() << "unexpected sequence " << final;
                }
                continue;
            }
            uint32_t cp = b;
            int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            // The mask keeps the payload of the lead byte: 1Fh, 0Fh or 07h for one, two or three
            // bytes to follow. E2 96 88 gives 2, then 96h, then 2588h, the full block.
            cp = extra ? b & (0x3F >> extra) : b;
            for (int k = 1; k <= extra; ++k) {
                cp = cp << 6 | (s[i + k] & 0x3F);
            }
            i += 1 + extra;
            // The model does not wrap. After the last column col equals columns, which is fine
            // until another glyph comes, so the renderer has to position itself again for the next
            // row.
            ASSERT_TRUE(row >= 0 && row < rows && col >= 0 && col < columns);
            glyph[at(row, col)] = cp;
            fg[at(row, col)] = cur_fg;
            bg[at(row, col)] = cur_bg;
            bold[at(row, col)] = cur_bold;
            underline[at(row, col)] = cur_underline;
            ++col;
        }
    }
    // The first cell where the terminal differs from the cells, or "". With
    // 16 colours the bright ones must be bold and the others not, and white
    // on light grey is underlined black.
    std::string difference(const uint8_t* cells, ColourKind kind) const
    {
        // Looks at the text area alone, so the terminal must be at least that large; what lies
        // beyond it is checked by the tests that use a larger window.
        for (int r = 0; r < TEXT_ROWS; ++r) {
            for (int c = 0; c < TEXT_COLUMNS; ++c) {
                const uint8_t* cell = cells + size_t(r * TEXT_COLUMNS + c) * 2;
                bool bar = kind == ColourKind::ANSI_16 && cell[1] == 0x7F;
                bool want_bold = kind == ColourKind::ANSI_16 && (cell[1] & 8) && !bar;
                // The background is the full high nibble, so bit 7 of the attribute means a bright
                // background here and not blinking.
                int want_fg = bar ? 0 : cell[1] & 15;
                if (glyph[at(r, c)] != cp437_unicode(cell[0]) || fg[at(r, c)] != want_fg ||
                    bg[at(r, c)] != cell[1] >> 4 || bold[at(r, c)] != want_bold ||
                    underline[at(r, c)] != bar) {
                    std::ostringstream s;
                    s << "cell " << c << "," << r;
                    return s.str();
                }
            }
        }
        return "";
    }
    // The text of a row, without the spaces at its end.
    std::string row_text(int r) const
    {
        // Meant for ASCII text, since each code point is cut to a char. On a blank row
        // find_last_not_of gives npos, and npos + 1 wraps to 0, which yields "".
        std::string text;
        for (int c = 0; c < columns; ++c) {
            text += char(glyph[at(r, c)]);
        }
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

// A text screen laid out as in PC video memory: character byte, then attribute byte, row after
// row.
struct Screen {
    uint8_t cells[TEXT_CELL_BYTES];
    explicit Screen(uint8_t attribute = 0x07)
    {
        for (int i = 0; i < TEXT_CELL_BYTES; i += 2) {
            cells[i] = ' ';
            cells[i + 1] = attribute;
        }
    }
    // Does not clip: text too long for its row runs on into the next one.
    void put(int col, int row, const char* text, uint8_t attribute)
    {
        for (; *text; ++text, ++col) {
            cells[size_t(row * TEXT_COLUMNS + col) * 2] = uint8_t(*text);
            cells[(row * TEXT_COLUMNS + col) * 2 + 1] = attribute;
        }
    }
};

} // namespace

TEST(TextRender, FramesKeepTheTerminalEqualToTheCells)
{
    for (ColourKind kind : {ColourKind::ANSI_16, ColourKind::PALETTE_256, ColourKind::DIRECT}) {
        // Renderer and terminal both live through the 40 frames, so a changed cell that the
        // renderer misses stays wrong in the model and is found at once.
        TextRenderer renderer;
        renderer.colours = kind;
        Terminal terminal;
        Screen screen(0x1E);
        // A fixed seed, so a failing frame number can be reproduced.
        std::mt19937 random(7);
        TextCursor cursor;
        for (int frame = 0; frame < 40; ++frame) {
            int changes = frame == 0 ? 0 : int(random() % 300);
            for (int k = 0; k < changes; ++k) {
                // An even offset, the character byte of a cell. The random bytes may be control
                // codes or attribute 7Fh, and one cell may be hit more than once.
                int i = int(random() % (TEXT_CELL_BYTES / 2)) * 2;
                screen.cells[i] = uint8_t(random());
                screen.cells[i + 1] = uint8_t(random());
            }
            std::string out;
            render_text_frame(renderer, screen.cells, cursor, out);
            terminal.feed(out);
            ASSERT_EQ(terminal.difference(screen.cells, kind), "")
                << "frame " << frame << " kind " << int(kind);
            // A frame that opened synchronized output must also close it, or a real terminal could
            // hold the picture back.
            EXPECT_FALSE(terminal.synchronized);
        }
    }
}

TEST(TextRender, AFullFramePaintsTheWindowBeyondTheCellsBlack)
{
    for (ColourKind kind : {ColourKind::ANSI_16, ColourKind::PALETTE_256, ColourKind::DIRECT}) {
        TextRenderer renderer;
        renderer.colours = kind;
        renderer.window_columns = 100;
        renderer.window_rows = 30;
        Terminal terminal(100, 30);
        Screen screen(0x1E);
        std::string out;
        render_text_frame(renderer, screen.cells, TextCursor{}, out);
        terminal.feed(out);
        EXPECT_EQ(terminal.difference(screen.cells, kind), "");
        for (int r = 0; r < 30; ++r) {
            // Beside the text rows the margin starts after the last text column; below them it is
            // the whole row.
            for (int c = r < TEXT_ROWS ? TEXT_COLUMNS : 0; c < 100; ++c) {
                // Erasing leaves -1 in the model, so 0 proves that black was really painted here.
                ASSERT_EQ(terminal.bg[terminal.at(r, c)], 0) << c << "," << r;
                ASSERT_EQ(terminal.glyph[terminal.at(r, c)], uint32_t(' '));
            }
        }
    }
}

TEST(TextRender, OnlyChangedCellsAreWrittenAndNothingWhenNothingChanged)
{
    TextRenderer renderer;
    Screen screen;
    TextCursor cursor;
    std::string first;
    render_text_frame(renderer, screen.cells, cursor, first);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);

    std::string again;
    render_text_frame(renderer, screen.cells, cursor, again);
    // Not even the synchronized output marks may be sent for an unchanged frame.
    EXPECT_EQ(again, "");

    screen.put(10, 3, "OK", 0x4E);
    std::string change;
    render_text_frame(renderer, screen.cells, cursor, change);
    // Column 10, row 3 becomes "4;11", and 4Eh becomes bold 93 on 41. Both letters share one
    // position and one SGR. The default cursor is not shown, so no ?25h follows.
    EXPECT_EQ(change, "\x1b[?2026h\x1b[?25l\x1b[4;11H\x1b[0;1;93;41mOK\x1b[?2026l");
}

// The list rows a user must tell apart (normal 07h, marked 0Fh, cursor 70h,
// marked under the cursor 7Fh) and other colours, in each kind of terminal.
TEST(TextRender, PcColoursForEachKindOfTerminal)
{
    struct Case {
        uint8_t attribute;
        ColourKind kind;
        const char* sgr;
    };
    // The 16-colour strings begin with 0 because bold or underline from the cell before must be
    // dropped; the other kinds use neither and just set both colours. In C9h the foreground 9
    // becomes 94 and the background 12 becomes 101.
    const Case CASES[] = {
        {0x07, ColourKind::ANSI_16, "0;37;40"},
        {0x0F, ColourKind::ANSI_16, "0;1;97;40"},
        {0x70, ColourKind::ANSI_16, "0;30;47"},
        {0x7F, ColourKind::ANSI_16, "0;4;30;47"}, // white on its light grey cannot be read
        {0x1E, ColourKind::ANSI_16, "0;1;93;44"}, // yellow on blue
        {0x08, ColourKind::ANSI_16, "0;1;90;40"},
        {0x63, ColourKind::ANSI_16, "0;36;43"},    // cyan on brown
        {0xC9, ColourKind::ANSI_16, "0;1;94;101"}, // light blue on light red
        {0x07, ColourKind::PALETTE_256, "38;5;248;48;5;16"},
        {0x0F, ColourKind::PALETTE_256, "38;5;231;48;5;16"},
        {0x70, ColourKind::PALETTE_256, "38;5;16;48;5;248"},
        {0x7F, ColourKind::PALETTE_256, "38;5;231;48;5;248"},
        {0x1E, ColourKind::PALETTE_256, "38;5;227;48;5;19"},
        {0x86, ColourKind::PALETTE_256, "38;5;130;48;5;240"}, // brown on dark grey
        {0x07, ColourKind::DIRECT, "38;2;170;170;170;48;2;0;0;0"},
        {0x0F, ColourKind::DIRECT, "38;2;255;255;255;48;2;0;0;0"},
        {0x70, ColourKind::DIRECT, "38;2;0;0;0;48;2;170;170;170"},
        {0x7F, ColourKind::DIRECT, "38;2;255;255;255;48;2;170;170;170"},
        {0x1E, ColourKind::DIRECT, "38;2;255;255;85;48;2;0;0;170"},
        {0x06, ColourKind::DIRECT, "38;2;170;85;0;48;2;0;0;0"},
    };
    for (const Case& c : CASES) {
        EXPECT_EQ(attribute_sgr(c.attribute, c.kind), c.sgr)
            << int(c.attribute) << " kind " << int(c.kind);
    }
    // The nearest of the cube (0, 95, 135, 175, 215, 255) and the grey ramp (8 + 10 n).
    const int ENTRIES[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                             240, 63, 83, 87, 203, 207, 227, 231};
    // Brown (170, 85, 0) is nearest to cube levels 175, 95, 0, entry 16 + 3 * 36 + 1 * 6 = 130.
    // Light grey 170 is 5 from the cube's 175 but 2 from the ramp's 168, hence 232 + 16 = 248.
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(palette_entry_of(colour), ENTRIES[colour]) << colour;
    }
}

TEST(TextRender, ColourKindFollowsTheEnvironmentAndTerminfo)
{
    struct Case {
        std::vector<const char*> env;
        // The colour count is handed in, so these cases do not depend on the terminfo database of
        // the machine.
        int terminfo;
        ColourKind kind;
    };
    // TMUX or STY outweighs XTERM_VERSION and MLTERM, which a multiplexer's child merely inherits;
    // then the name and the count decide. A name with "256color" is enough at count 0, and "vte"
    // gets there by its count alone.
    const Case CASES[] = {
        {{"TERM=xterm-256color", "COLORTERM=truecolor"}, 256, ColourKind::DIRECT},
        {{"TERM=xterm-256color", "COLORTERM=24bit"}, 256, ColourKind::DIRECT},
        {{"TERM=xterm", "XTERM_VERSION=XTerm(379)"}, 8, ColourKind::DIRECT},
        {{"TERM=mlterm", "MLTERM=3.9.0"}, 8, ColourKind::DIRECT},
        {{"TERM=xterm-direct"}, 1 << 24, ColourKind::DIRECT},
        {{"TERM=xterm-256color"}, 256, ColourKind::PALETTE_256},
        {{"TERM=screen-256color", "STY=1.pts-0"}, 256, ColourKind::PALETTE_256},
        {{"TERM=rxvt-unicode-256color"}, 0, ColourKind::PALETTE_256}, // no terminfo entry
        {{"TERM=vte"}, 256, ColourKind::PALETTE_256},
        // tmux or screen inside xterm or mlterm: they choose how to draw the colours
        {{"TERM=tmux-256color", "XTERM_VERSION=XTerm(379)", "TMUX=/t,1,0"},
         256,
         ColourKind::PALETTE_256},
        {{"TERM=screen", "XTERM_VERSION=XTerm(379)", "TMUX=/t,1,0"}, 8, ColourKind::ANSI_16},
        {{"TERM=screen", "MLTERM=3.9.0", "STY=1.pts-0"}, 8, ColourKind::ANSI_16},
        {{"TERM=xterm-16color"}, 16, ColourKind::ANSI_16},
        {{"TERM=linux"}, 8, ColourKind::ANSI_16},
        {{"TERM=dumb"}, 0, ColourKind::ANSI_16},
        {{"XTERM_VERSION=XTerm(379)"}, 0, ColourKind::ANSI_16},
    };
    for (const Case& c : CASES) {
        std::vector<char*> env;
        for (const char* v : c.env) {
            env.push_back(const_cast<char*>(v));
        }
        // The array has the shape of environ, whose end is marked by a null pointer.
        env.push_back(nullptr);
        EXPECT_EQ(int(colour_kind_of(env.data(), c.terminfo)), int(c.kind))
            << c.env[0] << " " << c.env.back();
    }
    // Entries every Debian system has (ncurses-base).
    EXPECT_EQ(terminfo_colours("xterm-256color"), 256);
    EXPECT_EQ(terminfo_colours("linux"), 8);
    EXPECT_EQ(terminfo_colours("no-such-terminal"), 0);
    EXPECT_EQ(terminfo_colours(""), 0);
}

TEST(TextRender, TheSizeNoticeWrapsAtSpacesOnBlack)
{
    struct Case {
        int columns, rows;
        std::vector<std::string> lines;
    };
    // The notice quotes the window's own size, so the wording differs by case. At 20 columns
    // "Vimbral needs 80 x 25" would take 21, so 25 moves down. At 8 columns "characters;" is
    // longer than a line and is cut after eight letters; "terminal" just fits.
    const Case CASES[] = {
        {79,
         24,
         {"Vimbral needs 80 x 25 characters; this terminal has 79 x 24. Please make the",
          "window larger, or press q to quit."}},
        {20,
         10,
         {"Vimbral needs 80 x", "25 characters; this", "terminal has 20 x", "10. Please make the",
          "window larger, or", "press q to quit."}},
        {12, 3, {"Vimbral", "needs 80 x", "25"}}, // what does not fit is left out
        {8, 6, {"Vimbral", "needs 80", "x 25", "characte", "rs; this", "terminal"}},
    };
    for (const Case& c : CASES) {
        std::string out;
        render_size_notice(c.columns, c.rows, out);
        // Exactly the size of the notice, so a glyph written past the right edge or below the last
        // row fails in feed.
        Terminal terminal(c.columns, c.rows);
        terminal.feed(out);
        for (int r = 0; r < c.rows; ++r) {
            // Rows after the expected lines must be blank, yet still painted black.
            std::string want = size_t(r) < c.lines.size() ? c.lines[size_t(r)] : "";
            EXPECT_EQ(terminal.row_text(r), want) << c.columns << "x" << c.rows << " row " << r;
            for (int col = 0; col < c.columns; ++col) {
                ASSERT_EQ(terminal.bg[terminal.at(r, col)], 0) << col << "," << r;
            }
        }
        EXPECT_FALSE(terminal.synchronized);
    }
}

TEST(TextRender, CursorFollowsTheBiosShape)
{
    EXPECT_FALSE(text_cursor_of(0x2000, 0, 0).visible);
    EXPECT_FALSE(text_cursor_of(0x2607, 0, 0).visible);
    TextCursor underline = text_cursor_of(0x0707, 5, 12);
    EXPECT_TRUE(underline.visible);
    EXPECT_TRUE(underline.underline);
    EXPECT_FALSE(text_cursor_of(0x0007, 0, 0).underline);

    TextRenderer renderer;
    Screen screen;
    std::string out;
    render_text_frame(renderer, screen.cells, text_cursor_of(0x2000, 0, 0), out);
    EXPECT_EQ(out.find("\x1b[?25h"), std::string::npos);
    out.clear();
    render_text_frame(renderer, screen.cells, underline, out);
    // The cells are unchanged, so just the cursor is sent: row 5, column 12 as "6;13", then shape
    // 3, the blinking underline. It is shown last, after the move.
    EXPECT_EQ(out, "\x1b[?2026h\x1b[?25l\x1b[6;13H\x1b[3 q\x1b[?25h\x1b[?2026l");
    out.clear();
    render_text_frame(renderer, screen.cells, underline, out);
    EXPECT_EQ(out, "");
}

TEST(TextRender, ResetDrawsEverythingAgain)
{
    TextRenderer renderer;
    Screen screen;
    TextCursor cursor;
    std::string out;
    render_text_frame(renderer, screen.cells, cursor, out);
    // Without this the second frame would be empty, because neither cells nor cursor have changed.
    text_render_reset(renderer);
    // This terminal never saw the first frame, so the second one has to paint each cell of the
    // text area, the stray X in the last cell included.
    Terminal terminal;
    terminal.glyph[terminal.at(24, 79)] = 'X'; // what a picture left behind
    out.clear();
    render_text_frame(renderer, screen.cells, cursor, out);
    terminal.feed(out);
    EXPECT_EQ(terminal.difference(screen.cells, renderer.colours), "");
}
