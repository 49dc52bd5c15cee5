// Escaping for tab-separated lines and JSON strings.
#include "shell/text_fields.h"
#include <cstdint>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at text[i], 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
size_t utf8_length(std::string_view text, size_t i)
{
    // char may be signed, so bytes are compared as uint8_t.
    auto byte = [&](size_t k) { return uint8_t(text[k]); };
    uint8_t lead = byte(i);
    // 80 to BF only continue a sequence, and C0 and C1 could only begin overlong forms, so these
    // leads get length 0.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // The size check comes before the reads below, which would otherwise run past a sequence cut
    // off at the end of the text.
    if (lead >= 0xF5 || length == 0 || i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    uint8_t second = byte(i + 1);
    // E0 9F would encode a value that fits two bytes, ED A0 begins the surrogates at U+D800, and
    // F4 90 would be U+110000.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

void append_escape(std::string& out, unsigned value)
{
    char code[8];
    snprintf(code, sizeof code, "\\u%04x", value);
    out += code;
}

} // namespace

std::string tsv_field(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string json_string(std::string_view text)
{
    std::string out = "\"";
    // The step is made in the body: a whole valid sequence at once, otherwise one byte.
    for (size_t i = 0; i < text.size();) {
        auto c = uint8_t(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            append_escape(out, c);
        } else if (c >= 0x80) {
            size_t length = utf8_length(text, i);
            if (length == 0) {
                // Only this byte is used up, so a valid sequence right after it is still
                // recognized.
                append_escape(out, c);
            } else {
                out.append(text.substr(i, length));
                i += length;
                continue;
            }
        } else {
            out += char(c);
        }
        ++i;
    }
    return out + "\"";
}
