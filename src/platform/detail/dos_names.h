// 8.3 names: how host names are shown to DOS, and DOS wildcard matching.
#pragma once
#include <map>
#include <string>
#include <vector>

std::string upper_ascii(std::string text);
std::string lower_ascii(std::string text);
bool has_lower_ascii(const std::string& text);
bool equal_nocase(const std::string& a, const std::string& b);

// True for a name DOS could hold as it is: base of 1..8 and extension of
// 0..3 characters of the DOS name set, at most one dot.
bool is_valid_83(const std::string& name);
// A valid 8.3 name whose extension is not a picture's shown otherwise
// (.jpe as .JPG): such a name, unique without regard to case, is listed as
// itself. Pictures' longer extensions are shown as .JPG (.jpeg, .jfif),
// .WEB (.webp), .HEI (.heic, .heif) and .AVF (.avif).
bool shows_as_itself(const std::string& name);

// The 8.3 names of a directory's entries, given its host names in sorted
// order: a unique valid 8.3 name shows as itself upper-cased, any other gets
// BASE~N.EXT with N counted in that order.
// Aliases in `kept` (host name -> alias given before) are handed out again
// first, so a name keeps its alias while siblings come and go; new names
// never get one of them, even when its name is gone for now.
using KeptAliases = std::map<std::string, std::string>;
std::vector<std::string> make_83_names(const std::vector<std::string>& sorted_host_names,
                                       const KeptAliases& kept = {});

// The name a new file gets on the host: lower case unless it has lower case
// letters of its own.
std::string new_host_name(const std::string& dos_name);

bool has_wildcards(const std::string& pattern);
// DOS matching of a pattern ("*.GIF", "A?C.*") against an 8.3 name, without
// regard to case. Both are taken as 8-character base and 3-character extension
// fields; "*" fills the rest of its field with "?".
bool wildcard_match(const std::string& pattern, const std::string& name83);
