#include "host/cp437.h"
#include "host/text_render.h"
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>

namespace {

// A small terminal: enough of ECMA-48 to replay what the renderer writes
// (CUP, ED, SGR colours, private modes, DECSCUSR, UTF-8 text).
struct Terminal {
    uint32_t glyph[TEXT_ROWS][TEXT_COLUMNS];
    int fg[TEXT_ROWS][TEXT_COLUMNS], bg[TEXT_ROWS][TEXT_COLUMNS];
    int row = 0, col = 0, cur_fg = -1, cur_bg = -1;
    bool cursor_visible = true, synchronized = false;

    Terminal() { clear(); }
    void clear()
    {
        for (int r = 0; r < TEXT_ROWS; ++r) {
            for (int c = 0; c < TEXT_COLUMNS; ++c) {
                glyph[r][c] = ' ';
                fg[r][c] = bg[r][c] = -1;
            }
        }
    }
    static int colour_of(int r, int g, int b)
    {
        for (int i = 0; i < 16; ++i) {
            if (PC_RGB[i][0] == r && PC_RGB[i][1] == g && PC_RGB[i][2] == b) {
                return i;
            }
        }
        return -2;
    }
    void sgr(const std::vector<int>& p)
    {
        static const int PC_OF_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        for (size_t i = 0; i < p.size(); ++i) {
            int v = p[i];
            if (v == 0) {
                cur_fg = cur_bg = -1;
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
                i += 4;
            } else {
                ADD_FAILURE() << "unexpected SGR " << v;
            }
        }
    }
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
                std::vector<int> params{0};
                while (j < s.size() && (isdigit((unsigned char)s[j]) || s[j] == ';')) {
                    if (s[j] == ';') {
                        params.push_back(0);
                    } else {
                        params.back() = params.back() * 10 + (s[j] - '0');
                    }
                    ++j;
                }
                bool space = j < s.size() && s[j] == ' ';
                j += space;
                ASSERT_LT(j, s.size());
                char final = s[j];
                i = j + 1;
                if (priv) {
                    if (params[0] == 25) {
                        cursor_visible = final == 'h';
                    } else if (params[0] == 2026) {
                        synchronized = final == 'h';
                    }
                } else if (space && final == 'q') {
                } else if (final == 'H') {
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
            cp = extra ? b & (0x3F >> extra) : b;
            for (int k = 1; k <= extra; ++k) {
                cp = cp << 6 | (s[i + k] & 0x3F);
            }
            i += 1 + extra;
            ASSERT_TRUE(row >= 0 && row < TEXT_ROWS && col >= 0 && col < TEXT_COLUMNS);
            glyph[row][col] = cp;
            fg[row][col] = cur_fg;
            bg[row][col] = cur_bg;
            ++col;
        }
    }
    // The first cell where the terminal differs from the cells, or "".
    std::string difference(const uint8_t* cells) const
    {
        for (int r = 0; r < TEXT_ROWS; ++r) {
            for (int c = 0; c < TEXT_COLUMNS; ++c) {
                const uint8_t* cell = cells + (r * TEXT_COLUMNS + c) * 2;
                if (glyph[r][c] != cp437_unicode(cell[0]) || fg[r][c] != (cell[1] & 15) ||
                    bg[r][c] != cell[1] >> 4) {
                    std::ostringstream s;
                    s << "cell " << c << "," << r;
                    return s.str();
                }
            }
        }
        return "";
    }
};

struct Screen {
    uint8_t cells[TEXT_CELL_BYTES];
    explicit Screen(uint8_t attribute = 0x07)
    {
        for (int i = 0; i < TEXT_CELL_BYTES; i += 2) {
            cells[i] = ' ';
            cells[i + 1] = attribute;
        }
    }
    void put(int col, int row, const char* text, uint8_t attribute)
    {
        for (; *text; ++text, ++col) {
            cells[(row * TEXT_COLUMNS + col) * 2] = uint8_t(*text);
            cells[(row * TEXT_COLUMNS + col) * 2 + 1] = attribute;
        }
    }
};

} // namespace

TEST(TextRender, FramesKeepTheTerminalEqualToTheCells)
{
    for (bool truecolor : {false, true}) {
        TextRenderer renderer;
        renderer.truecolor = truecolor;
        Terminal terminal;
        Screen screen(0x1E);
        std::mt19937 random(7);
        TextCursor cursor;
        for (int frame = 0; frame < 40; ++frame) {
            int changes = frame == 0 ? 0 : int(random() % 300);
            for (int k = 0; k < changes; ++k) {
                int i = int(random() % (TEXT_CELL_BYTES / 2)) * 2;
                screen.cells[i] = uint8_t(random());
                screen.cells[i + 1] = uint8_t(random());
            }
            std::string out;
            render_text_frame(renderer, screen.cells, cursor, out);
            terminal.feed(out);
            ASSERT_EQ(terminal.difference(screen.cells), "") << "frame " << frame;
            EXPECT_FALSE(terminal.synchronized);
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
    EXPECT_EQ(again, "");

    screen.put(10, 3, "OK", 0x4E);
    std::string change;
    render_text_frame(renderer, screen.cells, cursor, change);
    EXPECT_EQ(change, "\x1b[?2026h\x1b[?25l\x1b[4;11H\x1b[93;41mOK\x1b[?2026l");
}

TEST(TextRender, PcColoursMapToAnsiOrderAndTo24Bit)
{
    struct Case {
        uint8_t attribute;
        bool truecolor;
        const char* sgr;
    };
    const Case CASES[] = {
        {0x07, false, "37;40"},
        {0x1E, false, "93;44"}, // yellow on blue
        {0x4E, false, "93;41"}, // yellow on red
        {0x70, false, "30;47"},
        {0x08, false, "90;40"},
        {0x63, false, "36;43"},  // cyan on brown
        {0xC9, false, "94;101"}, // light blue on light red
        {0x1E, true, "38;2;255;255;85;48;2;0;0;170"},
        {0x06, true, "38;2;170;85;0;48;2;0;0;0"},
    };
    for (const Case& c : CASES) {
        EXPECT_EQ(attribute_sgr(c.attribute, c.truecolor), c.sgr) << int(c.attribute);
    }
}

TEST(TextRender, TwentyFourBitColoursWhereTheTerminalTakesThem)
{
    struct Case {
        std::vector<const char*> env;
        bool truecolor;
    };
    const Case CASES[] = {
        {{"TERM=xterm-256color", "COLORTERM=truecolor"}, true},
        {{"TERM=xterm-256color", "COLORTERM=24bit"}, true},
        {{"TERM=xterm", "XTERM_VERSION=XTerm(379)"}, true},
        {{"TERM=xterm-256color"}, false},
        {{"TERM=linux"}, false},
        // tmux or screen inside xterm: they choose how to draw the colours
        {{"TERM=screen", "XTERM_VERSION=XTerm(379)"}, false},
        {{"TERM=tmux-256color", "XTERM_VERSION=XTerm(379)", "TMUX=/t,1,0"}, false},
        {{"XTERM_VERSION=XTerm(379)"}, false},
    };
    for (const Case& c : CASES) {
        std::vector<char*> env;
        for (const char* v : c.env) {
            env.push_back(const_cast<char*>(v));
        }
        env.push_back(nullptr);
        EXPECT_EQ(truecolor_terminal(env.data()), c.truecolor) << c.env[0] << " " << c.env.back();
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
    text_render_reset(renderer);
    Terminal terminal;
    terminal.glyph[24][79] = 'X'; // what a picture left behind
    out.clear();
    render_text_frame(renderer, screen.cells, cursor, out);
    terminal.feed(out);
    EXPECT_EQ(terminal.difference(screen.cells), "");
}
