/*
 * Checks how bytes from a terminal become PC key codes and how answers to queries are picked out
 * of the same stream. A table of sequences per TERM goes through decode_keys in one piece, while
 * the other stream tests drive a KeyDecoder by hand: open, feed any number of times, flush when
 * waiting is over, close. Keys and replies collect in objects the caller owns, and a sequence may
 * be split between feeds at any byte. pc_key_of is tested on its own with hand-made function keys.
 */
#include "host/key_decode.h"
#include <gtest/gtest.h>

namespace {

// Keys with a character code use it as it is; the others are 256 plus the PC scan code. F1 has
// scan code 0x3B, so 256 + 59 = 315, and Shift-Tab is 256 + 15 = 271.
constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, ESC = 27, SHIFT_TAB = 271;
constexpr int F1 = 315, F2 = 316, F5 = 319, F6 = 320, F9 = 323, F10 = 324, ALT_F2 = 361;
constexpr int HOME = 327, UP = 328, PGUP = 329, LEFT = 331, RIGHT = 333, END = 335, DOWN = 336;
constexpr int PGDN = 337, INS = 338, DEL = 339, ALT_LEFT = 411, ALT_RIGHT = 413;

struct Case {
    const char* term;
    // Ends at the first NUL, so a case cannot contain that byte. A hex escape takes in every hex
    // digit after it, which is why some cases split the literal: "\x9b" followed by "1" in one
    // string would be read as a single number.
    const char* bytes;
    // The complete expected result in order. An empty list means that the bytes must vanish
    // without leaving a stray letter.
    std::vector<int> keys;
};

// Sequences as the terminals send them, with their own TERM.
const Case CASES[] = {
    // xterm (normal and application cursor mode, modifier parameters)
    {"xterm", "\x7f", {BACKSPACE}},
    {"xterm", "\x08", {BACKSPACE}},
    {"xterm", "\t", {TAB}},
    {"xterm", "\r", {ENTER}},
    {"xterm", "\x1b", {ESC}},
    {"xterm", "\x03", {3}},
    {"xterm", "\x1b[Z", {SHIFT_TAB}},
    {"xterm", "\x1bOP\x1bOQ\x1b[15~\x1b[17~\x1b[20~\x1b[21~", {F1, F2, F5, F6, F9, F10}},
    {"xterm", "\x1b[1;3Q", {ALT_F2}},
    {"xterm", "\x1b[A\x1b[B\x1b[D\x1b[C", {UP, DOWN, LEFT, RIGHT}},
    {"xterm", "\x1bOA\x1bOB\x1bOD\x1bOC", {UP, DOWN, LEFT, RIGHT}},
    {"xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {HOME, END, HOME, END}},
    {"xterm", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {PGUP, PGDN, INS, DEL}},
    {"xterm", "\x1b[1;3D\x1b[1;3C", {ALT_LEFT, ALT_RIGHT}},
    {"xterm", "\x1b[1;2A", {UP}}, // Shift-Up is Up, as on the PC
    {"xterm", "ab 9~", {'a', 'b', ' ', '9', '~'}},
    {"xterm", "\xc3\xa9\xc3\x87\xe2\x96\x91", {0x82, 0x80, 0xB0}}, // é Ç ░ in code page 437
    {"xterm", "\x1b\x1b", {ESC, ESC}},
    // the Linux console
    {"linux", "\x1b[[A\x1b[[B\x1b[[E\x1b[17~\x1b[21~", {F1, F2, F5, F6, F10}},
    {"linux", "\x1b[1~\x1b[4~\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {HOME, END, INS, DEL, PGUP, PGDN}},
    {"linux", "\x1b[A\x1b[D", {UP, LEFT}},
    {"linux", "\x7f\x1b[Z", {BACKSPACE, SHIFT_TAB}},
    {"xterm", "\x1b[[A", {F1}}, // the console's F1 even under another TERM
    // tmux and screen
    {"screen", "\x1bOP\x1b[21~\x1b[1~\x1b[4~", {F1, F10, HOME, END}},
    {"screen", "\x1b[1;3Q\x1b[1;3D\x1b[1;3C", {ALT_F2, ALT_LEFT, ALT_RIGHT}},
    {"tmux", "\x1b[1;3Q\x1b[1;3D\x1b[1;3C", {ALT_F2, ALT_LEFT, ALT_RIGHT}},
    {"tmux", "\x1bOA\x1b[5~\x1b[Z", {UP, PGUP, SHIFT_TAB}},
    // rxvt: Alt as an ESC prefix, its own Home/End and function keys
    {"rxvt", "\x1b[11~\x1b[12~\x1b[21~", {F1, F2, F10}},
    {"rxvt", "\x1b\x1b[12~", {ALT_F2}},
    {"rxvt", "\x1b\x1b[D\x1b\x1b[C", {ALT_LEFT, ALT_RIGHT}},
    {"rxvt", "\x1b[7~\x1b[8~", {HOME, END}},
    {"rxvt", "\x1bOdx", {'x'}},       // Ctrl-Left: no code, and no stray letter
    {"rxvt", "\x1b[2$", {}},          // Shift-Ins: the same
    {"xterm", "\x1b[99zx", {'x'}},    // unknown sequences are dropped
    {"xterm", "\x1b[?64;1;2;4c", {}}, // an answer to a query is no key
    // Sequences no key sends (termkey would read outside its key table or
    // crash) are dropped whole, and what follows them stays what it is.
    {"xterm", "\x1b[2$D", {'D'}}, // rxvt's Shift-Ins, then D
    {"rxvt", "\x1b[3$D\x1b[7$", {DEL, 'D', HOME}},
    {"xterm", "\x1b[1$A", {'A'}},
    {"xterm", "\x1b[ Ax\x1b[1;2 Sy", {'x', 'y'}}, // intermediate bytes
    {"xterm",
     "\x9b%Dx\x9b"
     "1;2 Sy",
     {'x', 'y'}},                                                     // the same after an 8-bit CSI
    {"xterm", "\x1b[?Ax\x1b[<1Sy\x1b[=1Sz\x1b[>0c", {'x', 'y', 'z'}}, // private markers
    {"xterm", "\x1b[1:2Ax\x1b[<0;10;5Mx\x1b[Mabc", {'x', 'x', 'a', 'b', 'c'}}, // ":", mice
    {"xterm", "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1Ax", {'x'}},              // 17 parameters
    {"xterm", "\x1b[99999999Ax\x1b[~y\x1b[u\x1b[27;5;~z", {'x', 'y', 'z'}},
    {"xterm", "\x1b[27;1;65~\x1b[66;1u", {'A', 'B'}},            // code points that are keys
    {"xterm", "\x1bP1$r0m\x1b\\x\x1b]0;title\x9cy", {'x', 'y'}}, // control strings
    {"xterm",
     "\xe2\x95\x9b"
     "2$D",
     {0xBE, '2', '$', 'D'}}, // 9Bh inside a character
};

std::string name_of(const Case& c)
{
    std::string out = std::string(c.term) + " \"";
    // The bytes are taken as unsigned, since with a signed char those from 0x80 up would be
    // negative and count as control characters. Escapes are spelled out so that a failure message
    // does not act on the terminal that prints it.
    for (unsigned char b : std::string(c.bytes)) {
        out += b == 0x1b               ? std::string("ESC")
               : b < 0x20 || b >= 0x7f ? "\\x" + std::to_string(b)
                                       : std::string(1, char(b));
    }
    return out + "\"";
}

} // namespace

TEST(KeyDecode, SequencesOfEachTerminalGiveThePcKeyCodes)
{
    for (const Case& c : CASES) {
        EXPECT_EQ(decode_keys(c.bytes, c.term), c.keys) << name_of(c);
    }
}

// ESC alone may be the key or the start of a sequence, so the decoder holds it and reports it as
// pending. Three feeds make up ESC [ 1 ; 3 D, which is Alt-Left and not ESC followed by letters.
// In the second half nothing follows, and the flush, which stands for the timeout, turns the held
// byte into the ESC key.
TEST(KeyDecode, LoneEscWaitsForTheTimeoutAndHalfASequenceIsCompletedLater)
{
    KeyDecoder decoder;
    ASSERT_TRUE(key_decoder_open(decoder, "xterm"));
    std::vector<int> keys;
    TerminalReplies replies;
    key_decoder_feed(decoder, "\x1b", 1, keys, replies);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(key_decoder_pending(decoder));
    key_decoder_feed(decoder, "[1;3", 4, keys, replies);
    EXPECT_TRUE(keys.empty());
    key_decoder_feed(decoder, "D", 1, keys, replies);
    EXPECT_EQ(keys, std::vector<int>{ALT_LEFT});
    EXPECT_FALSE(key_decoder_pending(decoder));

    // keys only grows across feeds, so the Alt-Left has to go before the next exact comparison.
    keys.clear();
    key_decoder_feed(decoder, "\x1b", 1, keys, replies);
    key_decoder_flush(decoder, keys, replies);
    EXPECT_EQ(keys, std::vector<int>{ESC});
    key_decoder_close(decoder);
}

// The reads of each case are fed one by one and must give the same keys as the joined bytes. In
// "ESC [", "2$", "D" the sequence ends at the dollar sign, so D is a key of its own. In E2 95, 9B
// the last byte completes a character, code BE, and must not be taken for an 8-bit CSI.
TEST(KeyDecode, ASequenceCutBetweenReadsIsJudgedWhole)
{
    struct Split {
        std::vector<std::string> reads;
        std::vector<int> keys;
    };
    const Split SPLITS[] = {
        {{"\x1b", "[2$D"}, {'D'}},
        {{"\x1b[", "2$", "D"}, {'D'}},
        {{"\x1b[?", "1S", "x"}, {'x'}},
        {{"\x9b", " A"}, {}},
        {{"\x1bP", "abc\x1b", "\\x"}, {'x'}},
        {{"\xe2\x95", "\x9b", "2$D"}, {0xBE, '2', '$', 'D'}},
        {{"\x1b[1;3", "D"}, {ALT_LEFT}},
    };
    for (const Split& split : SPLITS) {
        KeyDecoder decoder;
        ASSERT_TRUE(key_decoder_open(decoder, "xterm"));
        std::vector<int> keys;
        TerminalReplies replies;
        for (const std::string& read : split.reads) {
            key_decoder_feed(decoder, read.data(), read.size(), keys, replies);
        }
        // Brings out whatever is still held, so a byte wrongly kept back shows up as an extra key.
        key_decoder_flush(decoder, keys, replies);
        EXPECT_EQ(keys, split.keys) << name_of(Case{"xterm", split.reads[0].c_str(), {}});
        key_decoder_close(decoder);
    }
}

// Attribute 4 in the ESC [ ? ... c answer means sixel. The cell size answer gives height before
// width: 6;20;10 is a cell 10 wide and 20 high. Sixel limits are taken from item 2 with status 0,
// so the refusal with status 3 and the answer about item 1 leave them at zero.
TEST(KeyDecode, AnswersToQueriesAreRead)
{
    struct Reply {
        const char* bytes;
        bool attributes, sixel;
        int cell_width, cell_height;
        int sixel_width = 0, sixel_height = 0;
    };
    const Reply REPLIES[] = {
        {"\x1b[?64;1;2;4;6;9c", true, true, 0, 0}, // xterm with sixel
        {"\x1b[?62;22c", true, false, 0, 0},       // no sixel
        {"\x1b[?1;2c", true, false, 0, 0},         // tmux
        {"\x1b[?6c", true, false, 0, 0},           // the Linux console
        {"\x1b[6;20;10t\x1b[?1;4c", true, true, 10, 20},
        // xterm's largest sixel picture (XTSMGRAPHICS), then its attributes
        {"\x1b[?2;0;1000;1000S\x1b[?63;4c", true, true, 0, 0, 1000, 1000},
        {"\x1b[?2;3;0S\x1b[?63;4c", true, true, 0, 0, 0, 0}, // refused: no limit known
        {"\x1b[?1;0;1024S", false, false, 0, 0, 0, 0},       // colour registers: not asked
    };
    for (const Reply& r : REPLIES) {
        KeyDecoder decoder;
        ASSERT_TRUE(key_decoder_open(decoder, "xterm"));
        std::vector<int> keys;
        TerminalReplies replies;
        // The added q shows that the answer is consumed exactly to its end: it must be the only
        // key.
        std::string bytes = std::string(r.bytes) + "q";
        key_decoder_feed(decoder, bytes.data(), bytes.size(), keys, replies);
        // The message starts after the ESC, so that the printed text is not itself a terminal
        // sequence.
        EXPECT_EQ(keys, std::vector<int>{'q'}) << r.bytes + 1;
        EXPECT_EQ(replies.device_attributes, r.attributes) << r.bytes + 1;
        EXPECT_EQ(replies.sixel, r.sixel) << r.bytes + 1;
        EXPECT_EQ(replies.cell_width, r.cell_width) << r.bytes + 1;
        EXPECT_EQ(replies.cell_height, r.cell_height) << r.bytes + 1;
        EXPECT_EQ(replies.sixel_width, r.sixel_width) << r.bytes + 1;
        EXPECT_EQ(replies.sixel_height, r.sixel_height) << r.bytes + 1;
        key_decoder_close(decoder);
    }
}

TEST(KeyDecode, ASixelSizeAnswerCutBetweenReadsIsStillRead)
{
    KeyDecoder decoder;
    ASSERT_TRUE(key_decoder_open(decoder, "xterm"));
    std::vector<int> keys;
    TerminalReplies replies;
    // The cut falls inside a number: 80 and 0 must join to 800, not be read as 80. Ordinary keys
    // stand before and after the answer, so their order is tested too.
    std::string first = "a\x1b[?2;0;80", second = "0;480Sb\x1b[?62;4c";
    key_decoder_feed(decoder, first.data(), first.size(), keys, replies);
    EXPECT_TRUE(key_decoder_pending(decoder));
    key_decoder_feed(decoder, second.data(), second.size(), keys, replies);
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b'}));
    EXPECT_EQ(replies.sixel_width, 800);
    EXPECT_EQ(replies.sixel_height, 480);
    EXPECT_TRUE(replies.sixel);
    EXPECT_FALSE(key_decoder_pending(decoder));
    key_decoder_close(decoder);
}

TEST(KeyDecode, FunctionKeysWithModifiersFollowTheEnhancedKeyboard)
{
    // Builds a key as termkey would report it. The braces zero the remaining fields, so only type,
    // number and modifiers matter.
    auto key = [](int number, int modifiers) {
        TermKeyKey k{};
        k.type = TERMKEY_TYPE_FUNCTION;
        k.code.number = number;
        k.modifiers = modifiers;
        return pc_key_of(k);
    };
    EXPECT_EQ(key(1, 0), 315);
    EXPECT_EQ(key(10, 0), 324);
    EXPECT_EQ(key(11, 0), 256 + 0x85);
    EXPECT_EQ(key(1, TERMKEY_KEYMOD_SHIFT), 256 + 0x54);
    EXPECT_EQ(key(13, 0), 256 + 0x54); // terminfo's F13 is Shift-F1
    EXPECT_EQ(key(3, TERMKEY_KEYMOD_CTRL), 256 + 0x60);
    EXPECT_EQ(key(2, TERMKEY_KEYMOD_ALT), ALT_F2);
    // Function keys beyond F12 are counted in groups of twelve by modifier: 50 is 4 * 12 + 2, the
    // second key of the Alt group. 64 lies past that group, and 0 means that there is no PC code.
    EXPECT_EQ(key(50, 0), ALT_F2);
    EXPECT_EQ(key(64, 0), 0);
}
