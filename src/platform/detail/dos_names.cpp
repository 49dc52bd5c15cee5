/*
 * Turns host file names into upper-case 8.3 names and matches DOS patterns against them.
 * make_83_names takes a whole directory at once: names that can be shown as themselves claim their
 * place first, then remembered aliases are reused, and what is left gets a new numbered alias
 * built by alias_parts and alias_name. wildcard_match brings pattern and name into the same
 * 11-character padded form and compares them place by place. Nothing is stored between calls;
 * remembered aliases come in from the caller and are only read.
 */
#include "platform/detail/dos_names.h"
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

bool is_dos_char(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // strchr also finds the string's closing zero, so a zero byte has to be ruled out first.
    return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Picture extensions other than the 8.3 ones the PIC panel lists, and the
// extension their files are shown with.
struct ShownExtension {
    const char* host;
    const char* shown;
};
constexpr ShownExtension PICTURE_EXTENSIONS[] = {
    {"jpeg", "JPG"}, {"jpe", "JPG"},  {"jfif", "JPG"}, {"webp", "WEB"},
    {"heic", "HEI"}, {"heif", "HEI"}, {"avif", "AVF"},
};

// The extension a picture's file is shown with, or null for any other file.
const char* picture_extension(const std::string& ext)
{
    std::string e = lower_ascii(ext);
    for (const ShownExtension& p : PICTURE_EXTENSIONS) {
        if (e == p.host) {
            return p.shown;
        }
    }
    return nullptr;
}

// Uses the last dot and leaves it out: "a.tar.gz" gives "gz", a name without a dot gives "".
std::string extension_of(const std::string& name)
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// Spaces and dots go; other characters DOS cannot hold become "_".
std::string clean_part(const std::string& part)
{
    std::string out;
    for (char c : part) {
        if (c == ' ' || c == '.') {
            continue;
        }
        // Works byte by byte, so a UTF-8 character of two bytes becomes "__".
        out += is_dos_char(c) ? c : '_';
    }
    return upper_ascii(out);
}

struct AliasParts {
    std::string base; // at most 6 characters
    std::string ext;  // at most 3 characters, may be empty
};

AliasParts alias_parts(const std::string& host_name)
{
    // Leading dots don't start an extension: ".profile" has the base "PROFIL" and no extension.
    size_t start = host_name.find_first_not_of('.');
    std::string name = start == std::string::npos ? "" : host_name.substr(start);
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    AliasParts parts;
    // Six characters leave room for "~" and one digit. "holiday photo.jpeg" becomes "HOLIDA" and
    // "JPG".
    parts.base = clean_part(base).substr(0, 6);
    // A name of nothing but dots and spaces still needs a base in front of the "~".
    if (parts.base.empty()) {
        parts.base.assign(1, '_');
    }
    const char* shown = picture_extension(ext);
    parts.ext = shown ? shown : clean_part(ext).substr(0, 3);
    return parts;
}

std::string alias_name(const AliasParts& parts, int number)
{
    // Built by appending: GCC 12 at -O3 warns (-Wrestrict) on "~" + string.
    std::string tail(1, '~');
    tail += std::to_string(number);
    // A longer number takes its room from the base: "HOLIDA" gives "HOLIDA~1" but "HOLID~10", so
    // the base never passes 8 characters.
    std::string name = parts.base.substr(0, 8 - tail.size()) + tail;
    return parts.ext.empty() ? name : name + "." + parts.ext;
}

constexpr size_t FCB_BASE = 8, FCB_NAME = 11;

// One field of an FCB-style name: upper case, padded with spaces, "*" filled
// with "?". Built in place: searches match every name of a directory.
void fcb_field(const char* part, size_t length, char* out, size_t width)
{
    size_t n = 0;
    for (size_t i = 0; i < length && n < width; i++) {
        char c = part[i];
        // What follows the "*" within this field is ignored, so "A*B" matches like "A*".
        if (c == '*') {
            while (n < width) {
                out[n++] = '?';
            }
            break;
        }
        out[n++] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    while (n < width) {
        out[n++] = ' ';
    }
}

void fcb_name(const std::string& name, char out[FCB_NAME])
{
    size_t dot = name.find('.');
    size_t base = dot == std::string::npos ? name.size() : dot;
    size_t ext = dot == std::string::npos ? name.size() : dot + 1;
    fcb_field(name.data(), base, out, FCB_BASE);
    fcb_field(name.data() + ext, name.size() - ext, out + FCB_BASE, FCB_NAME - FCB_BASE);
}

bool all_are(const char* field, size_t width, char c)
{
    return std::count(field, field + width, c) == long(width);
}

} // namespace

// Changes ASCII letters only, whatever the locale; the bytes of UTF-8 characters pass through.
std::string upper_ascii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return text;
}

std::string lower_ascii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return text;
}

bool has_lower_ascii(const std::string& text)
{
    for (char c : text) {
        if (c >= 'a' && c <= 'z') {
            return true;
        }
    }
    return false;
}

bool equal_nocase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && upper_ascii(a) == upper_ascii(b);
}

// Either case is accepted. A second dot lands in the extension, where is_dos_char refuses it.
bool is_valid_83(const std::string& name)
{
    size_t dot = name.find('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) {
        return false;
    }
    if (dot != std::string::npos && ext.empty()) {
        return false; // "NAME." is not how a host name should be shown
    }
    for (char c : base + ext) {
        if (!is_dos_char(c)) {
            return false;
        }
    }
    return true;
}

// The picture test matters for "a.jpe": it is valid 8.3 but is shown with "JPG", so it needs an
// alias.
bool shows_as_itself(const std::string& name)
{
    size_t dot = name.find('.');
    bool renamed = dot != std::string::npos && picture_extension(name.substr(dot + 1));
    return is_valid_83(name) && !renamed;
}

// The result has one name for each input name, at the same index. New numbers are given in input
// order, so the same sorted list and the same kept aliases give the same result.
std::vector<std::string> make_83_names(const std::vector<std::string>& sorted_host_names,
                                       const KeptAliases& kept)
{
    // Looked up once or twice a name: a directory may hold thousands.
    std::unordered_map<std::string, int> upper_count;
    for (const std::string& name : sorted_host_names) {
        upper_count[upper_ascii(name)]++;
    }
    std::vector<std::string> shown(sorted_host_names.size());
    std::unordered_set<std::string> used;
    std::vector<size_t> need_alias;
    for (size_t i = 0; i < sorted_host_names.size(); i++) {
        const std::string& name = sorted_host_names[i];
        std::string upper = upper_ascii(name);
        // "Readme" and "README" would both show as "README"; the count is 2, so both go on to get
        // an alias.
        if (shows_as_itself(name) && upper_count[upper] == 1) {
            shown[i] = std::move(upper);
            used.insert(shown[i]);
        } else {
            need_alias.push_back(i);
        }
    }
    std::vector<size_t> fresh;
    // Runs after all plain names are in `used`, so a real file that now bears a remembered alias
    // wins over it. It also finishes before the first new number is given.
    for (size_t i : need_alias) {
        // One given under other rules (a picture extension shown anew) is
        // made again.
        auto it = kept.find(sorted_host_names[i]);
        if (it != kept.end() && !used.count(it->second) &&
            extension_of(it->second) == alias_parts(it->first).ext) {
            shown[i] = it->second;
            used.insert(it->second);
        } else {
            fresh.push_back(i);
        }
    }
    // A name not here now may come back: its alias is not given to another.
    std::unordered_set<std::string> reserved;
    for (const auto& entry : kept) {
        reserved.insert(entry.second);
    }
    std::unordered_map<std::string, int> next_number;
    for (size_t i : fresh) {
        AliasParts parts = alias_parts(sorted_host_names[i]);
        // Each base and extension counts on from its last number, so many files with the same
        // start don't each try again from 1.
        int& number = next_number[parts.base + "." + parts.ext];
        if (number == 0) {
            number = 1;
        }
        std::string alias = alias_name(parts, number);
        // Different bases can meet once they are shortened: "ABCDEF" and "ABCDEG" both give
        // "ABCDE~10". The counter alone would not catch that.
        while (used.count(alias) || reserved.count(alias)) {
            alias = alias_name(parts, ++number);
        }
        number++;
        shown[i] = alias;
        used.insert(alias);
    }
    return shown;
}

// A name without lower-case letters is created in lower case, "README.TXT" as "readme.txt";
// "Readme.txt" keeps its spelling.
std::string new_host_name(const std::string& dos_name)
{
    return has_lower_ascii(dos_name) ? dos_name : lower_ascii(dos_name);
}

bool has_wildcards(const std::string& pattern)
{
    return pattern.find_first_of("*?") != std::string::npos;
}

bool wildcard_match(const std::string& pattern, const std::string& name83)
{
    char p[FCB_NAME];
    fcb_name(pattern, p);
    // Handled apart because fcb_name would split these names at their first dot and leave an empty
    // base.
    if (name83 == "." || name83 == "..") {
        // Only all-wildcard patterns (or the name itself) find these.
        const char* ext = p + FCB_BASE;
        size_t ext_width = FCB_NAME - FCB_BASE;
        return pattern == name83 || (all_are(p, FCB_BASE, '?') && (all_are(ext, ext_width, '?') ||
                                                                   all_are(ext, ext_width, ' ')));
    }
    char n[FCB_NAME];
    fcb_name(name83, n);
    for (size_t i = 0; i < FCB_NAME; i++) {
        // fcb_name has already raised both sides to upper case. A "?" also matches the padding, so
        // "A?.GIF" finds "A.GIF".
        if (p[i] != '?' && p[i] != n[i]) {
            return false;
        }
    }
    return true;
}
