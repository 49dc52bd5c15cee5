// Code page 437 as the PC's character generator draws it.
#include "platform/cp437.h"
#include <unordered_map>

namespace {

// Indexed by the code page byte. Bytes 0, 32 and 255 share U+0020, so the way back has to choose
// among them; bytes 20h to 7Eh equal their code points, while 7Fh is the house U+2302.
const uint32_t CODE_POINTS[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x0020};

// The same 256 characters in the same order as CODE_POINTS, so a change to one table needs the
// same change in the other.
const char* const UTF8[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  "►",  "◄", "↕",
    "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ", "!", "\"", "#",  "$", "%",
    "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4", "5",  "6",  "7", "8",
    "9", ":", ";", "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F", "G", "H",  "I",  "J", "K",
    "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[",  "\\", "]", "^",
    "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",  "o",  "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂", "Ç", "ü",  "é",  "â", "ä",
    "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ", "ô", "ö",  "ò",  "û", "ù",
    "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",  "¿",  "⌐", "¬",
    "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║",  "╗",  "╝", "╜",
    "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═",  "╬",  "╧", "╨",
    "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀", "α",  "ß",  "Γ", "π",
    "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±", "≥", "≤",  "⌠",  "⌡", "÷",
    "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " "};

} // namespace

// The pointer is to a string literal, valid for the whole run and not to be freed. Any byte is a
// valid index.
const char* cp437_utf8(uint8_t c)
{
    return UTF8[c];
}

uint32_t cp437_unicode(uint8_t c)
{
    return CODE_POINTS[c];
}

uint8_t unicode_cp437(uint32_t code_point)
{
    // Built on the first call and kept; C++ makes the initialisation of a local static safe
    // between threads.
    static const std::unordered_map<uint32_t, uint8_t> reverse = [] {
        std::unordered_map<uint32_t, uint8_t> map;
        // Counting down lets the lowest byte win a shared code point, so U+0020 ends at 32 and not
        // 255. Byte 0 is left out because 0 is the answer for "none".
        for (int c = 255; c >= 1; --c) {
            map[CODE_POINTS[c]] = uint8_t(c);
        }
        return map;
    }();
    // Printable ASCII maps to itself and needs no look-up. U+007F and the control codes go on to
    // the map, which lacks them, and give 0.
    if (code_point >= 0x20 && code_point < 0x7F) {
        return uint8_t(code_point);
    }
    auto it = reverse.find(code_point);
    return it == reverse.end() ? 0 : it->second;
}

namespace {

// The code point of the UTF-8 sequence at text[at], and its length; a byte
// that starts no whole shortest sequence is one of its own, with no code point.
uint32_t next_code_point(const std::string& text, size_t at, size_t* length)
{
    // Above the last code point, 10FFFFh, so it can't be mistaken for a decoded character.
    constexpr uint32_t NONE = 0xFFFFFFFF;
    // Plain char may be signed; without the cast C3h could compare as negative.
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(at);
    *length = 1;
    if (lead < 0x80) {
        return lead;
    }
    // Leads 80h to C1h get 0: continuation bytes, and C0h and C1h, which could only start overlong
    // forms. F5h and up fall through to 3 here and are refused by the next test.
    size_t n = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (n == 0 || lead >= 0xF5 || at + n > text.size()) {
        return NONE;
    }
    // Keeps the lead's payload bits: C3h A9h has n = 2 and mask 1Fh, giving 3, then 3 << 6 | 29h =
    // E9h.
    uint32_t code = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            return NONE;
        }
        code = code << 6 | (byte(at + k) & 0x3F);
    }
    static const uint32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (E0h 80h 80h gives 0, below 800h), values past the Unicode range and
    // the surrogates.
    if (code < SMALLEST[n] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        return NONE;
    }
    *length = n;
    return code;
}

} // namespace

std::string cp437_of_host_name(const std::string& name)
{
    std::string shown;
    // The length is at least 1 even for a bad byte, so the loop always advances; a sequence cut
    // short gives one "?" for each of its bytes.
    for (size_t at = 0, length = 1; at < name.size(); at += length) {
        uint32_t code = next_code_point(name, at, &length);
        uint8_t c = code < 0x110000 ? unicode_cp437(code) : 0;
        // Glyphs that sit at control positions are refused too: U+266A maps to 0Dh and shows as
        // "?", so the text holds no control byte.
        shown += c >= 0x20 && c != 0x7F ? char(c) : '?';
    }
    return shown;
}
