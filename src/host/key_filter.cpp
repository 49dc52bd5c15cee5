// The byte-by-byte filter in front of libtermkey (see key_filter.h). It
// keeps to termkey's own view of where a key starts: after a whole UTF-8
// character, an ESC [ or a 9Bh byte begins a CSI.
#include "host/key_filter.h"
#include <algorithm>

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char CSI_8BIT = 0x9B;
constexpr unsigned char DCS_8BIT = 0x90;
constexpr unsigned char OSC_8BIT = 0x9D;
constexpr unsigned char ST_8BIT = 0x9C;
// Longer than any key or answer the host asks for: dropped to its end.
constexpr size_t MAX_SEQUENCE = 128;
// termkey keeps 16 parameters; a number of more digits is no key.
constexpr int MAX_SEPARATORS = 15;
constexpr size_t MAX_DIGITS = 7;
constexpr long MAX_CODE_POINT = 0x10FFFF;
constexpr long NO_NUMBER = -1;

bool is_final(unsigned char b)
{
    return b >= 0x40 && b <= 0x7E;
}

// Parameter (30h-3Fh) and intermediate (20h-2Fh) bytes.
bool is_inner(unsigned char b)
{
    return b >= 0x20 && b <= 0x3F;
}

int utf8_continuations(unsigned char lead)
{
    if (lead < 0xC0 || lead > 0xFD) {
        return 0;
    }
    return lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
}

// The numbers of a run of digits and ";", NO_NUMBER where one is left out;
// false for any other byte or a number too long.
bool parse_numbers(const std::string& text, std::vector<long>& numbers)
{
    numbers.assign(1, NO_NUMBER);
    size_t digits = 0;
    for (char c : text) {
        if (c == ';') {
            numbers.push_back(NO_NUMBER);
            digits = 0;
        } else if (c >= '0' && c <= '9' && ++digits <= MAX_DIGITS) {
            long& n = numbers.back();
            n = (n == NO_NUMBER ? 0 : n * 10) + (c - '0');
        } else {
            return false;
        }
    }
    return true;
}

long number_at(const std::vector<long>& numbers, size_t i)
{
    return i < numbers.size() ? numbers[i] : NO_NUMBER;
}

// The host's queries: primary device attributes (CSI ? ... c), the largest
// sixel picture (CSI ? 2 ; 0 ; width ; height S) and the cell size in
// pixels (CSI 6 ; height ; width t). True when the sequence was one of them.
bool read_reply(char marker, const std::vector<long>& numbers, char final, TerminalReplies& replies)
{
    if (marker == '?' && final == 'c') {
        replies.device_attributes = true;
        replies.sixel =
            replies.sixel || std::find(numbers.begin() + 1, numbers.end(), 4L) != numbers.end();
        return true;
    }
    if (marker == '?' && final == 'S') {
        if (numbers.size() >= 4 && numbers[0] == 2 && numbers[1] == 0 && numbers[2] > 0 &&
            numbers[3] > 0) {
            replies.sixel_width = int(numbers[2]);
            replies.sixel_height = int(numbers[3]);
        }
        return true;
    }
    if (marker == 0 && final == 't' && numbers.size() >= 3 && numbers[0] == 6 && numbers[1] > 0 &&
        numbers[2] > 0) {
        replies.cell_height = int(numbers[1]);
        replies.cell_width = int(numbers[2]);
        return true;
    }
    return false;
}

// Whether termkey can be given this CSI (intro, inner bytes, final byte).
bool csi_safe(const std::string& csi, TerminalReplies& replies)
{
    size_t intro = static_cast<unsigned char>(csi[0]) == CSI_8BIT ? 1 : 2;
    std::string inner = csi.substr(intro, csi.size() - intro - 1);
    char final = csi.back();
    char marker = 0;
    if (!inner.empty() && inner[0] >= '<' && inner[0] <= '?') {
        marker = inner[0];
        inner.erase(0, 1);
    }
    std::vector<long> numbers;
    if (!parse_numbers(inner, numbers)) {
        return false; // intermediate bytes, ":" or a second marker
    }
    if (read_reply(marker, numbers, final, replies) || marker != 0) {
        return false;
    }
    if (numbers.size() > MAX_SEPARATORS + 1 || final == 'M' || final == 'm') {
        return false; // too many parameters; mouse reports (none is asked for)
    }
    long first = numbers[0];
    if (final == '~' && first == 27) { // xterm's modifyOtherKeys: 27 ; modifiers ; code point
        long code = number_at(numbers, 2);
        return code >= 0 && code <= MAX_CODE_POINT;
    }
    if (final == '~' || final == 'u') { // a key number, or a code point
        return first >= 0 && first <= MAX_CODE_POINT;
    }
    return true;
}

// rxvt's shifted keys: ESC [ digits $, with no final byte of their own.
bool rxvt_shifted_key(const std::string& held)
{
    size_t intro = static_cast<unsigned char>(held[0]) == CSI_8BIT ? 1 : 2;
    return held.size() > intro + 1 && held.back() == '$' &&
           held.find_first_not_of("0123456789", intro) == held.size() - 1;
}

struct Run {
    KeyFilter& f;
    FilteredInput& out;
    TerminalReplies& replies;

    void ground(unsigned char b)
    {
        if (f.utf8_left > 0 && b >= 0x80 && b <= 0xBF) {
            f.utf8_left--;
            out.bytes += char(b);
            return;
        }
        f.utf8_left = 0; // anything else ends a character, as termkey has it
        if (b == ESC) {
            f.state = FilterState::ESCAPE;
            f.escapes = 1;
        } else if (!introducer(b)) {
            f.utf8_left = utf8_continuations(b);
            out.bytes += char(b);
        }
    }

    // The start of a CSI or of a control string: true when b was one.
    bool introducer(unsigned char b)
    {
        if (b == CSI_8BIT) {
            f.state = FilterState::CSI;
            f.held.assign(1, char(b));
        } else if (b == DCS_8BIT || b == OSC_8BIT) {
            f.state = FilterState::STRING;
            f.escapes = 0; // Alt for a string that is dropped: dropped too
        } else {
            return false;
        }
        return true;
    }

    // ESCs wait for what they stand before: a sequence dropped takes them
    // along, so that they cannot come to stand before what follows it.
    void escape(unsigned char b)
    {
        if (b == ESC) {
            f.escapes++;
        } else if (b == '[') {
            f.escapes--;
            f.state = FilterState::CSI;
            f.held = "\x1b[";
        } else if (b == 'P' || b == ']') {
            f.state = FilterState::STRING;
            f.escapes = 0;
        } else if (!introducer(b)) {
            give_escapes(); // Alt and a key, or ESCs typed
            f.state = FilterState::GROUND;
            ground(b);
        }
    }

    void give_escapes()
    {
        out.bytes.append(size_t(f.escapes), char(ESC));
        f.escapes = 0;
    }

    void csi(unsigned char b)
    {
        if (is_inner(b)) {
            f.held += char(b);
            if (rxvt_shifted_key(f.held)) {
                give_escapes();
                out.bytes += f.held;
                out.cuts.push_back(out.bytes.size());
                f.state = FilterState::GROUND;
            } else if (f.held.size() > MAX_SEQUENCE) {
                f.state = FilterState::CSI_DROPPED;
                f.escapes = 0;
            }
            return;
        }
        f.state = FilterState::GROUND;
        if (is_final(b)) {
            f.held += char(b);
            if (csi_safe(f.held, replies)) {
                give_escapes();
                out.bytes += f.held;
            }
            f.escapes = 0;
            return;
        }
        f.escapes = 0;
        ground(b); // a control or other byte breaks the sequence off
    }

    void csi_dropped(unsigned char b)
    {
        if (!is_inner(b)) {
            f.state = FilterState::GROUND;
            if (!is_final(b)) {
                ground(b);
            }
        }
    }

    // A control string ends with ST: 9Ch or ESC backslash.
    void string(unsigned char b)
    {
        if (b == ST_8BIT) {
            f.state = FilterState::GROUND;
        } else if (b == ESC) {
            f.state = FilterState::STRING_ESCAPE;
        }
    }

    void string_escape(unsigned char b)
    {
        if (b == '\\') {
            f.state = FilterState::GROUND;
        } else if (b != ESC) {
            f.state = FilterState::STRING;
        }
    }

    void take(unsigned char b)
    {
        switch (f.state) {
        case FilterState::GROUND:
            ground(b);
            break;
        case FilterState::ESCAPE:
            escape(b);
            break;
        case FilterState::CSI:
            csi(b);
            break;
        case FilterState::CSI_DROPPED:
            csi_dropped(b);
            break;
        case FilterState::STRING:
            string(b);
            break;
        case FilterState::STRING_ESCAPE:
            string_escape(b);
            break;
        }
    }
};

} // namespace

void filter_key_input(KeyFilter& filter, const char* bytes, size_t length, FilteredInput& out,
                      TerminalReplies& replies)
{
    Run run{filter, out, replies};
    for (size_t i = 0; i < length; ++i) {
        run.take(static_cast<unsigned char>(bytes[i]));
    }
}

bool filter_pending(const KeyFilter& filter)
{
    return filter.state != FilterState::GROUND;
}

void filter_flush(KeyFilter& filter, FilteredInput& out)
{
    if (filter.state == FilterState::ESCAPE) {
        out.bytes.append(size_t(filter.escapes), char(ESC));
    }
    filter = KeyFilter{};
}
