/*
 * Feeds awkward byte strings to json_string and tsv_field, whose rules differ: JSON has to end up
 * as valid text, while a TSV field only has to stay on one line and in one column.
 */
#include "shell/text_fields.h"
#include <gtest/gtest.h>

namespace {

// The json text includes its surrounding quotes; the tsv text has none.
struct Escaped {
    std::string text, json, tsv;
};

TEST(TextFields, AnyBytesMakeOneFieldAndValidJson)
{
    const Escaped cases[] = {
        {"plain.gif", "\"plain.gif\"", "plain.gif"},
        {"a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\\\c"},
        {"tab\there\nnew\rline", "\"tab\\u0009here\\u000anew\\u000dline\"",
         "tab\\there\\nnew\\rline"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\"", "\x01\x1f\x7f"},
        // UTF-8 is kept as it is, up to four bytes.
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7\"",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7"},
        // Bytes of no valid sequence: alone, cut short, overlong, a surrogate,
        // past U+10FFFF.
        {"\xe9t\xe9", "\"\\u00e9t\\u00e9\"", "\xe9t\xe9"},
        {"\xe2\x82", "\"\\u00e2\\u0082\"", "\xe2\x82"},
        {"\xc0\xaf", "\"\\u00c0\\u00af\"", "\xc0\xaf"},
        {"\xe0\x80\xaf", "\"\\u00e0\\u0080\\u00af\"", "\xe0\x80\xaf"},
        {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\"", "\xed\xa0\x80"},
        {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\"", "\xf4\x90\x80\x80"},
        {"", "\"\"", ""},
    };
    for (const Escaped& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json_string(c.text), c.json);
        EXPECT_EQ(tsv_field(c.text), c.tsv);
    }
}

} // namespace
