// DOS paths over the drive table: parsing, resolution through 8.3 names, the
// current directory of each drive.
#include "platform/detail/dos_names.h"
#include "platform/detail/dos_state.h"
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Turns DOS paths into host paths and back, using the drive table's host roots and current
// directories. A path is first parsed into a drive and components, then walked from the root or
// the current directory, each DOS name being exchanged for the host name found in that directory.
// Current directories are therefore kept as host names and turned into DOS text only when shown or
// measured. The way back picks the drive whose root holds the host path and looks up the DOS name
// of each part.
bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

std::vector<std::string> split_path(const char* text)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = text;; p++) {
        // The end of the text counts as a separator, so the last part is stored by the same code.
        // Empty parts are dropped: "A\\B\" gives A and B, and a leading separator leaves no trace,
        // which is why parse_dos_path records it separately.
        if (*p == 0 || is_separator(*p)) {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
            if (*p == 0) {
                break;
            }
        } else {
            part += *p;
        }
    }
    return parts;
}

// The host names a walk begins with: none for a path from the root, or the drive's own current
// directory, so "D:X" starts in the directory of D even when another drive is current.
std::vector<std::string> start_parts(const ParsedPath& parsed)
{
    return parsed.absolute ? std::vector<std::string>{} : dos_drives[parsed.drive].cwd;
}

// The drive a host path lies on (the one with the longest root) and the
// host names below that root.
bool host_to_drive(const std::string& host_path, int* drive, std::vector<std::string>* parts)
{
    std::error_code error;
    // The path is made absolute and its "." and ".." are resolved as text only, so links are not
    // followed and the path need not exist.
    std::filesystem::path path = std::filesystem::absolute(host_path, error).lexically_normal();
    if (error) {
        return false;
    }
    size_t best_length = 0;
    int best = -1;
    for (int d = 0; d < DOS_DRIVE_COUNT; d++) {
        if (!dos_drives[d].present) {
            continue;
        }
        std::filesystem::path root(dos_drives[d].host_root);
        std::filesystem::path rel = path.lexically_relative(root);
        // A relative path that has to climb begins with "..", which means it lies outside this
        // root. Whole components are compared, so a directory called "..x" is not mistaken for a
        // climb.
        bool inside = !rel.empty() && *rel.begin() != "..";
        // With roots /a and /a/b both present, /a/b/c belongs to the second, as its root is
        // longer.
        if (inside && (best < 0 || dos_drives[d].host_root.size() > best_length)) {
            best = d;
            best_length = dos_drives[d].host_root.size();
        }
    }
    if (best < 0) {
        return false;
    }
    parts->clear();
    for (const auto& part : path.lexically_relative(dos_drives[best].host_root)) {
        // The root itself gives the relative path ".", which must become an empty list.
        if (!part.empty() && part != ".") {
            parts->push_back(part.string());
        }
    }
    *drive = best;
    return true;
}

} // namespace

int parse_dos_path(const char* path, ParsedPath* parsed)
{
    if (!path) {
        return DOSERR_PATH_NOT_FOUND;
    }
    parsed->drive = dos_drive;
    // The first character is tested first, so an empty string is not read past its end.
    if (path[0] != 0 && path[1] == ':') {
        char letter = upper_ascii(std::string(1, path[0]))[0];
        if (letter < 'A' || letter > 'Z' || !dos_drives[letter - 'A'].present) {
            return DOSERR_PATH_NOT_FOUND;
        }
        parsed->drive = letter - 'A';
        path += 2;
    }
    // Catches a current drive that is not present, when the path names no drive.
    if (!dos_drives[parsed->drive].present) {
        return DOSERR_PATH_NOT_FOUND;
    }
    // "C:\A\B" gives drive 2, absolute, with A and B; "C:A" gives the same drive but starts from
    // its current directory.
    parsed->absolute = is_separator(path[0]);
    parsed->components = split_path(path);
    return DOS_OK;
}

// Walks the first count components and gives host names below the drive's root. Each one must be
// an existing directory, and *out is written only on success.
int walk_dirs(const ParsedPath& parsed, size_t count, std::vector<std::string>* out)
{
    std::vector<std::string> parts = start_parts(parsed);
    const std::string& root = dos_drives[parsed.drive].host_root;
    for (size_t i = 0; i < count && i < parsed.components.size(); i++) {
        const std::string& component = parsed.components[i];
        if (component == ".") {
            continue;
        }
        if (component == "..") {
            // Going up from the root is an error and does not stay at the root.
            if (parts.empty()) {
                return DOSERR_PATH_NOT_FOUND;
            }
            parts.pop_back();
            continue;
        }
        DirEntry entry;
        // The component is a DOS name, while parts already holds host names, so each look-up is
        // made in the real host directory reached so far.
        if (!find_entry(host_join(root, parts), component, &entry) || !entry.is_dir) {
            return DOSERR_PATH_NOT_FOUND;
        }
        parts.push_back(entry.host_name);
    }
    *out = parts;
    return DOS_OK;
}

// Splits a path into a directory that must exist and a last name that need not, so that dos_create
// can use it for new files and searches for patterns.
int resolve_name(const char* path, ResolvedName* out)
{
    ParsedPath parsed;
    if (int error = parse_dos_path(path, &parsed)) {
        return error;
    }
    size_t count = parsed.components.size();
    out->name.clear();
    // A last "." or ".." is walked like any directory and leaves the name empty. "A\B.TXT" gives
    // the name B.TXT in directory A; "A\.." gives no name and the directory above A.
    if (count > 0 && parsed.components.back() != "." && parsed.components.back() != "..") {
        out->name = parsed.components.back();
        count--;
    }
    if (int error = walk_dirs(parsed, count, &out->dir)) {
        return error;
    }
    out->drive = parsed.drive;
    out->dir_host = host_join(dos_drives[parsed.drive].host_root, out->dir);
    return DOS_OK;
}

// Gives the directory as DOS shows it, without drive or leading backslash; the root gives an empty
// string. The parts must be host names in the order they lie below the root.
std::string dos_dir_text(int drive, const std::vector<std::string>& host_parts)
{
    std::string text;
    std::string dir = dos_drives[drive].host_root;
    for (const std::string& part : host_parts) {
        std::string name = upper_ascii(part);
        DirEntries entries = list_host_dir(dir);
        if (!entries) {
            name = part; // where nothing can be listed only the exact name leads back
        } else {
            for (const DirEntry& e : *entries) {
                // Host names are compared exactly, since a host directory may hold two that differ
                // only in case. A part that is not listed keeps its upper-case form.
                if (e.host_name == part) {
                    name = e.dos_name;
                    break;
                }
            }
        }
        text += (text.empty() ? "" : "\\") + name;
        dir = host_child(dir, part);
    }
    return text;
}

// INT 21h AH=3Bh
int dos_chdir(const char* path)
{
    ParsedPath parsed;
    if (int error = parse_dos_path(path, &parsed)) {
        return error;
    }
    // An empty path or a bare "D:" names no directory to change to, while "D:\" has no components
    // either but is absolute and passes.
    if (parsed.components.empty() && !parsed.absolute) {
        return DOSERR_PATH_NOT_FOUND;
    }
    std::vector<std::string> parts;
    if (int error = walk_dirs(parsed, parsed.components.size(), &parts)) {
        return error;
    }
    std::string host_dir = host_join(dos_drives[parsed.drive].host_root, parts);
    long value = 0;
    int host_errno = 0;
    HostOutcome outcome = host_call(
        DosOp::CHDIR, host_dir,
        [&]() -> long {
            struct stat st;
            if (stat(host_dir.c_str(), &st) != 0) {
                return -1;
            }
            // stat() succeeds on a file too, so errno is set by hand to make a non-directory fail
            // like a host call.
            return S_ISDIR(st.st_mode) ? 0 : (errno = ENOTDIR, -1);
        },
        &value, &host_errno);
    if (outcome == HostOutcome::FAILED) {
        return DOSERR_FAIL_ON_INT24;
    }
    if (outcome == HostOutcome::ERROR) {
        return dos_error_of(host_errno, DOSERR_PATH_NOT_FOUND);
    }
    // The limit is on the DOS text and not on the host names, which may be longer. It is checked
    // before the change, so a refused call leaves the old directory in place.
    if (dos_dir_text(parsed.drive, parts).size() > size_t(DOS_CWD_MAX)) {
        return DOSERR_PATH_NOT_FOUND;
    }
    // Only this drive's directory changes; the current drive stays as it is, even when the path
    // named another one.
    dos_drives[parsed.drive].cwd = parts;
    return DOS_OK;
}

// INT 21h AH=47h
int dos_getcwd(int drive, char* out)
{
    // 0 means the current drive, 1 is A, 2 is B and so on, whereas the table counts from 0.
    int d = drive == 0 ? dos_drive : drive - 1;
    if (d < 0 || d >= DOS_DRIVE_COUNT || !dos_drives[d].present) {
        return DOSERR_INVALID_DRIVE;
    }
    // The text is cut to DOS_CWD_MAX characters, so out needs room for that many and the closing
    // zero.
    std::string text = dos_dir_text(d, dos_drives[d].cwd).substr(0, DOS_CWD_MAX);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return DOS_OK;
}

bool dos_set_current_host_dir(const std::string& host_dir)
{
    int drive = 0;
    std::vector<std::string> parts;
    struct stat st;
    // Everything is checked before the drive or its directory is set, so a false result changes
    // neither.
    if (!host_to_drive(host_dir, &drive, &parts) || stat(host_dir.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || dos_dir_text(drive, parts).size() > size_t(DOS_CWD_MAX)) {
        return false;
    }
    dos_drive = drive;
    dos_drives[drive].cwd = parts;
    return true;
}

// Gives an empty string when the path lies on no drive. A drive's root gives "C:" with no
// backslash; a directory below it gives "C:\GAMES".
std::string dos_path_of_host(const std::string& host_path)
{
    int drive = 0;
    std::vector<std::string> parts;
    if (!host_to_drive(host_path, &drive, &parts)) {
        return "";
    }
    std::string text = dos_dir_text(drive, parts);
    std::string path = std::string(1, char('A' + drive)) + ":";
    return text.empty() ? path : path + "\\" + text;
}

// Unlike walk_dirs, accepts names that do not exist yet and gives the host path they would get. An
// empty string means a bad path or one that climbs above the root.
std::string dos_host_path_of(const char* dos_path)
{
    ParsedPath parsed;
    if (parse_dos_path(dos_path, &parsed) != DOS_OK) {
        return "";
    }
    std::vector<std::string> parts = start_parts(parsed);
    const std::string& root = dos_drives[parsed.drive].host_root;
    bool missing = false;
    for (const std::string& component : parsed.components) {
        if (component == ".") {
            continue;
        }
        if (component == "..") {
            if (parts.empty()) {
                return "";
            }
            parts.pop_back();
            continue;
        }
        DirEntry entry;
        // Once a component is missing, nothing can be listed below it, so the names after it are
        // formed with new_host_name without a look-up.
        if (!missing && find_entry(host_join(root, parts), component, &entry)) {
            parts.push_back(entry.host_name);
        } else {
            missing = true;
            parts.push_back(new_host_name(component));
        }
    }
    return host_join(root, parts);
}
