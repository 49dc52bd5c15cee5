// libtermkey keys to PC key codes. termkey does the sequence parsing (CSI,
// SS3, terminfo, the ESC prefix for Alt) of what the filter lets through;
// this file maps its keys onto the enhanced keyboard's codes.
#include "host/key_decode.h"
#include "platform/cp437.h"

namespace {

constexpr int FLAGS = TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_NOTERMIOS;

// What follows a sequence termkey could not read (KeyDecoder::leftover).
constexpr int LEFT_NONE = 0;
constexpr int LEFT_SS3 = 1;           // ESC O came as Alt-O: drop one letter
constexpr int LEFT_CSI = 2;           // ESC [ came as Alt-[: drop up to a final byte
constexpr int LEFT_LINUX_BRACKET = 3; // ESC [ [: A..E make F1..F5

// BIOS scan codes of the cursor block: plain (Shift gives the same), Ctrl, Alt.
struct CursorScan {
    TermKeySym sym;
    int plain, ctrl, alt;
};
constexpr CursorScan CURSOR_KEYS[] = {
    {TERMKEY_SYM_UP, 0x48, 0x8D, 0x98},     {TERMKEY_SYM_DOWN, 0x50, 0x91, 0xA0},
    {TERMKEY_SYM_LEFT, 0x4B, 0x73, 0x9B},   {TERMKEY_SYM_RIGHT, 0x4D, 0x74, 0x9D},
    {TERMKEY_SYM_HOME, 0x47, 0x77, 0x97},   {TERMKEY_SYM_END, 0x4F, 0x75, 0x9F},
    {TERMKEY_SYM_FIND, 0x47, 0x77, 0x97},   {TERMKEY_SYM_SELECT, 0x4F, 0x75, 0x9F},
    {TERMKEY_SYM_PAGEUP, 0x49, 0x84, 0x99}, {TERMKEY_SYM_PAGEDOWN, 0x51, 0x76, 0xA1},
    {TERMKEY_SYM_INSERT, 0x52, 0x92, 0xA2}, {TERMKEY_SYM_DELETE, 0x53, 0x93, 0xA3},
};

int scan(int code)
{
    return code ? 256 + code : 0;
}

int function_key(int number, int modifiers)
{
    // terminfo numbers modified keys on: F13-F24 Shift, F25-F36 Ctrl,
    // F37-F48 Ctrl-Shift, F49-F60 Alt (xterm, tmux).
    static constexpr int BANK_MODIFIERS[] = {0, TERMKEY_KEYMOD_SHIFT, TERMKEY_KEYMOD_CTRL,
                                             TERMKEY_KEYMOD_CTRL | TERMKEY_KEYMOD_SHIFT,
                                             TERMKEY_KEYMOD_ALT};
    if (number < 1 || number > 60) {
        return 0;
    }
    modifiers |= BANK_MODIFIERS[(number - 1) / 12];
    int n = (number - 1) % 12; // 0 = F1
    if (n < 10) {
        if (modifiers & TERMKEY_KEYMOD_ALT) {
            return scan(0x68 + n);
        }
        if (modifiers & TERMKEY_KEYMOD_CTRL) {
            return scan(0x5E + n);
        }
        if (modifiers & TERMKEY_KEYMOD_SHIFT) {
            return scan(0x54 + n);
        }
        return scan(0x3B + n);
    }
    n -= 10; // F11, F12
    if (modifiers & TERMKEY_KEYMOD_ALT) {
        return scan(0x8B + n);
    }
    if (modifiers & TERMKEY_KEYMOD_CTRL) {
        return scan(0x89 + n);
    }
    if (modifiers & TERMKEY_KEYMOD_SHIFT) {
        return scan(0x87 + n);
    }
    return scan(0x85 + n);
}

int keysym_key(TermKeySym sym, int modifiers)
{
    bool alt = modifiers & TERMKEY_KEYMOD_ALT;
    bool ctrl = modifiers & TERMKEY_KEYMOD_CTRL;
    switch (sym) {
    case TERMKEY_SYM_BACKSPACE:
        return alt ? 0 : 8;
    case TERMKEY_SYM_TAB:
        if (alt) {
            return scan(0xA5);
        }
        if (ctrl) {
            return scan(0x94);
        }
        return (modifiers & TERMKEY_KEYMOD_SHIFT) ? scan(0x0F) : 9;
    case TERMKEY_SYM_ENTER:
        if (alt) {
            return 0;
        }
        return ctrl ? 10 : 13;
    case TERMKEY_SYM_ESCAPE:
        return 27;
    default:
        break;
    }
    for (const CursorScan& k : CURSOR_KEYS) {
        if (k.sym == sym) {
            return scan(alt ? k.alt : ctrl ? k.ctrl : k.plain);
        }
    }
    return 0;
}

int unicode_key(long code_point, int modifiers)
{
    if (modifiers & TERMKEY_KEYMOD_ALT) {
        return 0; // Alt + character: nothing the program reads
    }
    if (modifiers & TERMKEY_KEYMOD_CTRL) {
        // termkey shows C0 codes as Ctrl + letter: Ctrl-C is character 3.
        if ((code_point >= 0x40 && code_point <= 0x5F) ||
            (code_point >= 0x61 && code_point <= 0x7A)) {
            return int(code_point & 0x1F);
        }
        return 0;
    }
    if (code_point >= 0x20 && code_point < 0x7F) {
        return int(code_point);
    }
    if (code_point < 0 || code_point > 0x10FFFF) {
        return 0;
    }
    return unicode_cp437(uint32_t(code_point));
}

bool buffered(TermKey* tk)
{
    return termkey_get_buffer_remaining(tk) < termkey_get_buffer_size(tk);
}

// Drops the rest of a sequence termkey could not read (rxvt's ESC O d,
// ESC [ 2 $): it came as Alt-O or Alt-[ followed by plain characters.
bool swallowed(KeyDecoder& decoder, const TermKeyKey& key)
{
    if (decoder.leftover != LEFT_SS3 && decoder.leftover != LEFT_CSI) {
        return false;
    }
    bool plain_char = key.type == TERMKEY_TYPE_UNICODE && key.modifiers == 0 &&
                      key.code.codepoint >= 0x20 && key.code.codepoint < 0x7F;
    if (!plain_char) {
        decoder.leftover = LEFT_NONE;
        return false;
    }
    long c = key.code.codepoint;
    bool parameter = c >= 0x20 && c <= 0x3F && c != '$';
    if (decoder.leftover == LEFT_SS3 || !parameter) {
        decoder.leftover = LEFT_NONE;
    }
    return true;
}

// The Linux console's F1..F5 are ESC [ [ A .. ESC [ [ E; termkey reads
// ESC [ [ as a sequence of its own and the letter after it as a character.
bool linux_bracket(KeyDecoder& decoder, const TermKeyKey& key)
{
    long args[4];
    size_t nargs = 4;
    unsigned long command = 0;
    return key.type == TERMKEY_TYPE_UNKNOWN_CSI &&
           termkey_interpret_csi(decoder.termkey, &key, args, &nargs, &command) ==
               TERMKEY_RES_KEY &&
           command == '[' && nargs == 0;
}

void take_key(KeyDecoder& decoder, const TermKeyKey& key, std::vector<int>& keys)
{
    if (swallowed(decoder, key)) {
        return;
    }
    if (key.type == TERMKEY_TYPE_UNKNOWN_CSI) {
        decoder.leftover = linux_bracket(decoder, key) ? LEFT_LINUX_BRACKET : LEFT_NONE;
        return;
    }
    if (decoder.leftover == LEFT_LINUX_BRACKET) {
        decoder.leftover = LEFT_NONE;
        if (key.type == TERMKEY_TYPE_UNICODE && key.code.codepoint >= 'A' &&
            key.code.codepoint <= 'E') {
            keys.push_back(function_key(int(key.code.codepoint - 'A' + 1), key.modifiers));
            return;
        }
    }
    if (key.type == TERMKEY_TYPE_UNICODE && key.modifiers == TERMKEY_KEYMOD_ALT &&
        (key.code.codepoint == 'O' || key.code.codepoint == '[') && buffered(decoder.termkey)) {
        decoder.leftover = key.code.codepoint == 'O' ? LEFT_SS3 : LEFT_CSI;
        return;
    }
    if (key.type == TERMKEY_TYPE_KEYSYM && key.code.sym == TERMKEY_SYM_ESCAPE &&
        (key.modifiers & TERMKEY_KEYMOD_ALT)) {
        keys.push_back(27); // two ESCs typed at once
        keys.push_back(27);
        return;
    }
    if (int code = pc_key_of(key)) {
        keys.push_back(code);
    }
}

void drain(KeyDecoder& decoder, std::vector<int>& keys)
{
    TermKeyKey key;
    while (termkey_getkey(decoder.termkey, &key) == TERMKEY_RES_KEY) {
        take_key(decoder, key, keys);
    }
}

// What termkey holds is taken as it stands: the ESC wait ran out, or a
// sequence came that has no final byte.
void force_out(KeyDecoder& decoder, std::vector<int>& keys)
{
    TermKeyKey key;
    while (buffered(decoder.termkey) &&
           termkey_getkey_force(decoder.termkey, &key) == TERMKEY_RES_KEY) {
        take_key(decoder, key, keys);
        drain(decoder, keys);
    }
    decoder.leftover = LEFT_NONE;
}

void push(KeyDecoder& decoder, const char* bytes, size_t length, std::vector<int>& keys)
{
    while (length > 0) {
        size_t taken = termkey_push_bytes(decoder.termkey, bytes, length);
        if (taken == 0 || taken == size_t(-1)) {
            // The buffer is full of something that never ends: take it as it is.
            force_out(decoder, keys);
            taken = termkey_push_bytes(decoder.termkey, bytes, length);
            if (taken == 0 || taken == size_t(-1)) {
                return;
            }
        }
        bytes += taken;
        length -= taken;
        drain(decoder, keys);
    }
}

void push_filtered(KeyDecoder& decoder, const FilteredInput& input, std::vector<int>& keys)
{
    size_t from = 0;
    for (size_t cut : input.cuts) {
        push(decoder, input.bytes.data() + from, cut - from, keys);
        force_out(decoder, keys);
        from = cut;
    }
    push(decoder, input.bytes.data() + from, input.bytes.size() - from, keys);
}

} // namespace

bool key_decoder_open(KeyDecoder& decoder, const char* term)
{
    decoder = KeyDecoder{};
    decoder.termkey = termkey_new_abstract(term && *term ? term : "xterm", FLAGS);
    if (!decoder.termkey) {
        decoder.termkey = termkey_new_abstract("xterm", FLAGS);
    }
    if (!decoder.termkey) {
        return false;
    }
    termkey_set_canonflags(decoder.termkey,
                           termkey_get_canonflags(decoder.termkey) | TERMKEY_CANON_DELBS);
    termkey_set_waittime(decoder.termkey, ESC_WAIT_MS);
    return true;
}

void key_decoder_close(KeyDecoder& decoder)
{
    if (decoder.termkey) {
        termkey_destroy(decoder.termkey);
    }
    decoder = KeyDecoder{};
}

void key_decoder_feed(KeyDecoder& decoder, const char* bytes, size_t length, std::vector<int>& keys,
                      TerminalReplies& replies)
{
    FilteredInput input;
    filter_key_input(decoder.filter, bytes, length, input, replies);
    push_filtered(decoder, input, keys);
}

bool key_decoder_pending(const KeyDecoder& decoder)
{
    return filter_pending(decoder.filter) || (decoder.termkey && buffered(decoder.termkey));
}

void key_decoder_flush(KeyDecoder& decoder, std::vector<int>& keys, TerminalReplies&)
{
    FilteredInput input;
    filter_flush(decoder.filter, input); // a lone ESC, or nothing
    push_filtered(decoder, input, keys);
    force_out(decoder, keys);
}

int pc_key_of(const TermKeyKey& key)
{
    switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
        return unicode_key(key.code.codepoint, key.modifiers);
    case TERMKEY_TYPE_FUNCTION:
        return function_key(key.code.number, key.modifiers);
    case TERMKEY_TYPE_KEYSYM:
        return keysym_key(key.code.sym, key.modifiers);
    default:
        return 0; // mouse, reports, unknown sequences
    }
}

std::vector<int> decode_keys(const std::string& bytes, const char* term)
{
    std::vector<int> keys;
    TerminalReplies replies;
    KeyDecoder decoder;
    if (!key_decoder_open(decoder, term)) {
        return keys;
    }
    key_decoder_feed(decoder, bytes.data(), bytes.size(), keys, replies);
    key_decoder_flush(decoder, keys, replies);
    key_decoder_close(decoder);
    return keys;
}
