// Hostile terminal input through the key decoder: bytes in, keys out. The
// first byte picks the terminal type; the rest comes in reads of 1 to 32
// bytes (a length byte, then the bytes), a length byte of FFh being the ESC
// wait running out. Every key must be a PC key code. What the filter hands
// to libtermkey is read the way termkey reads it (a CSI runs from ESC [ or
// 9Bh at the start of a key to the first byte 40h-7Fh) and every CSI in it
// must be one termkey reads inside its tables: digits and ";" only, at most
// 16 parameters, and the numbers its handlers take as code points present.
#include "host/key_decode.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const TERMS[] = {"xterm", "xterm-256color", "linux", "screen", "tmux", "rxvt"};

[[noreturn]] void fail(const char* what)
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}

void check_keys(const std::vector<int>& keys)
{
    for (int k : keys) {
        if (k < 1 || k > 511 || k == 256) {
            fail("a key outside the PC key codes");
        }
    }
}

size_t utf8_length(const std::string& s, size_t at)
{
    auto lead = static_cast<unsigned char>(s[at]);
    size_t n = lead >= 0xC0 && lead <= 0xFD ? (lead < 0xE0   ? 2
                                               : lead < 0xF0 ? 3
                                               : lead < 0xF8 ? 4
                                               : lead < 0xFC ? 5
                                                             : 6)
                                            : 1;
    size_t end = at + 1;
    while (end < at + n && end < s.size() && (s[end] & 0xC0) == 0x80) {
        end++;
    }
    return end - at;
}

// One CSI as termkey parses it: the bytes between the intro and the command.
void check_csi(const std::string& inner, char command)
{
    std::vector<std::string> params(1);
    for (char c : inner) {
        if (c == ';') {
            params.emplace_back();
        } else if (c >= '0' && c <= '9') {
            params.back() += c;
        } else {
            fail("a CSI with a marker, an intermediate or another byte reached termkey");
        }
    }
    if (params.size() > 16) {
        fail("a CSI of more than 16 parameters reached termkey");
    }
    for (const std::string& p : params) {
        if (p.size() > 7) {
            fail("a CSI number of more than 7 digits reached termkey");
        }
    }
    if (command == 'M' || command == 'm') {
        fail("a mouse report reached termkey");
    }
    if ((command == '~' || command == 'u') && params[0].empty()) {
        fail("a key number or code point left out reached termkey");
    }
    if (command == '~' && params[0] == "27" && (params.size() < 3 || params[2].empty())) {
        fail("CSI 27 ~ without its code point reached termkey");
    }
}

// One piece of the filtered bytes as termkey reads it; termkey is made to
// take what it has at the end of each piece.
void check_piece(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        char next = i + 1 < s.size() ? s[i + 1] : 0;
        if (b == 0x90 || b == 0x9D || (b == 0x1B && (next == 'P' || next == ']'))) {
            fail("a control string reached termkey");
        }
        size_t intro = b == 0x9B ? 1 : b == 0x1B && next == '[' ? 2 : 0;
        if (intro == 0) {
            i += b == 0x1B ? 1 : utf8_length(s, i); // ESC is Alt for what follows
            continue;
        }
        size_t end = i + intro;
        while (end < s.size() && !(s[end] >= 0x40 && static_cast<unsigned char>(s[end]) <= 0x7F)) {
            end++;
        }
        if (end >= s.size()) { // no command: taken as Alt-[ and characters
            i += intro;
            continue;
        }
        check_csi(s.substr(i + intro, end - i - intro), s[end]);
        i = end + 1;
    }
}

void check_termkey_view(const FilteredInput& input)
{
    size_t from = 0;
    for (size_t cut : input.cuts) {
        check_piece(input.bytes.substr(from, cut - from));
        from = cut;
    }
    check_piece(input.bytes.substr(from));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // A decoder per terminal type, made once: it is empty again after a flush.
    constexpr size_t KINDS = sizeof TERMS / sizeof TERMS[0];
    static KeyDecoder decoders[KINDS];
    KeyDecoder& decoder = decoders[data[0] % KINDS];
    if (!decoder.termkey && !key_decoder_open(decoder, TERMS[data[0] % KINDS])) {
        abort();
    }
    KeyFilter filter;
    FilteredInput filtered;
    TerminalReplies replies, filter_replies;
    std::vector<int> keys;
    size_t at = 1;
    while (at < size) {
        uint8_t length = data[at++];
        if (length == 0xFF) {
            key_decoder_flush(decoder, keys, replies);
            filter_flush(filter, filtered);
            filtered.cuts.push_back(filtered.bytes.size());
            continue;
        }
        size_t n = std::min<size_t>(length % 32 + 1, size - at);
        const char* bytes = reinterpret_cast<const char*>(data + at);
        key_decoder_feed(decoder, bytes, n, keys, replies);
        filter_key_input(filter, bytes, n, filtered, filter_replies);
        at += n;
        check_keys(keys);
    }
    key_decoder_flush(decoder, keys, replies);
    filter_flush(filter, filtered);
    check_keys(keys);
    check_termkey_view(filtered);
    if (key_decoder_pending(decoder)) {
        fail("bytes are still pending after the flush");
    }
    return 0;
}
