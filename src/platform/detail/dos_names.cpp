#include "platform/detail/dos_names.h"
#include <cstring>
#include <map>
#include <set>

namespace {

bool is_dos_char(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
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
    size_t start = host_name.find_first_not_of('.');
    std::string name = start == std::string::npos ? "" : host_name.substr(start);
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    AliasParts parts;
    parts.base = clean_part(base).substr(0, 6);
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
    std::string name = parts.base.substr(0, 8 - tail.size()) + tail;
    return parts.ext.empty() ? name : name + "." + parts.ext;
}

// One field of an FCB-style name: padded with spaces, "*" filled with "?".
std::string fcb_field(const std::string& part, size_t width)
{
    std::string out;
    for (char c : part) {
        if (out.size() == width) {
            break;
        }
        if (c == '*') {
            out.append(width - out.size(), '?');
            break;
        }
        out += c;
    }
    out.append(width - out.size(), ' ');
    return upper_ascii(out);
}

std::string fcb_name(const std::string& name)
{
    size_t dot = name.find('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    return fcb_field(base, 8) + fcb_field(ext, 3);
}

bool fields_match(const std::string& pattern, const std::string& name)
{
    for (size_t i = 0; i < pattern.size(); i++) {
        if (pattern[i] != '?' && pattern[i] != name[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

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

bool shows_as_itself(const std::string& name)
{
    size_t dot = name.find('.');
    bool renamed = dot != std::string::npos && picture_extension(name.substr(dot + 1));
    return is_valid_83(name) && !renamed;
}

std::vector<std::string> make_83_names(const std::vector<std::string>& sorted_host_names,
                                       const KeptAliases& kept)
{
    std::map<std::string, int> upper_count;
    for (const std::string& name : sorted_host_names) {
        upper_count[upper_ascii(name)]++;
    }
    std::vector<std::string> shown(sorted_host_names.size());
    std::set<std::string> used;
    std::vector<size_t> need_alias;
    for (size_t i = 0; i < sorted_host_names.size(); i++) {
        const std::string& name = sorted_host_names[i];
        if (shows_as_itself(name) && upper_count[upper_ascii(name)] == 1) {
            shown[i] = upper_ascii(name);
            used.insert(shown[i]);
        } else {
            need_alias.push_back(i);
        }
    }
    std::vector<size_t> fresh;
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
    std::set<std::string> reserved;
    for (const auto& entry : kept) {
        reserved.insert(entry.second);
    }
    std::map<std::string, int> next_number;
    for (size_t i : fresh) {
        AliasParts parts = alias_parts(sorted_host_names[i]);
        int& number = next_number[parts.base + "." + parts.ext];
        if (number == 0) {
            number = 1;
        }
        std::string alias = alias_name(parts, number);
        while (used.count(alias) || reserved.count(alias)) {
            alias = alias_name(parts, ++number);
        }
        number++;
        shown[i] = alias;
        used.insert(alias);
    }
    return shown;
}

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
    std::string p = fcb_name(pattern);
    if (name83 == "." || name83 == "..") {
        // Only all-wildcard patterns (or the name itself) find these.
        return pattern == name83 ||
               (p.substr(0, 8) == "????????" && (p.substr(8) == "???" || p.substr(8) == "   "));
    }
    return fields_match(p, fcb_name(name83));
}
