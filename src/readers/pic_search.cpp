// Directory searches in the PIC panel's order.
#include "readers/pic_search.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The record is copied because the next dos_find_next writes over it, and the long name is asked
// for while the record is still this entry's.
FoundEntry found_now(const DosFindData& data)
{
    char real[256];
    if (dos_found_long_name(&data, real, sizeof real) != DOS_OK) {
        // The buffer starts uninitialised, so a failed call must end it here before the string is
        // built from it.
        real[0] = 0;
    }
    return FoundEntry{data, real};
}

// "*.GIF" in the current directory, "C:\PICS\*.GIF" in another.
std::string pattern_in(const char* dir, const char* pattern)
{
    return dir[0] ? std::string(dir) + "\\" + pattern : std::string(pattern);
}

} // namespace

// Adds to *left_out without clearing it, so the caller sets it to 0 first and can sum several
// searches in one counter.
std::vector<FoundEntry> find_subdirs(const char* dir, size_t room, int* left_out)
{
    std::vector<FoundEntry> dirs;
    std::string pattern = pattern_in(dir, "*.*");
    DosFindData found{};
    for (int error = dos_find_first(pattern.c_str(), DOS_ATTR_DIRECTORY, &found); error == DOS_OK;
         error = dos_find_next(&found)) {
        // A DOS search for directories returns ordinary files as well, so the attribute bit is
        // tested on each entry.
        if (strcmp(found.name, ".") != 0 && (found.attrib & DOS_ATTR_DIRECTORY)) {
            if (dirs.size() < room) {
                dirs.push_back(found_now(found));
            } else {
                // The search runs on past a full list so that the count of what was left out is
                // complete.
                ++*left_out;
            }
        }
    }
    return dirs;
}

// Gathers up to `room` files for each extension, sorts them together and cuts the list back to
// `room`. With room for 10, 8 HEI and 7 AVF files give 15 entries; the first 10 by name stay and 5
// are added to *left_out, which is not cleared here.
std::vector<FoundEntry> find_pictures(const char* dir, const PictureKind& kind, size_t room,
                                      int* left_out)
{
    std::vector<FoundEntry> files;
    for (const ListedExtension& extension : kind.extensions) {
        // A kind with one extension leaves the second array element zeroed, so its null `listed`
        // marks an unused place.
        if (!extension.listed) {
            continue;
        }
        char wildcard[8];
        snprintf(wildcard, sizeof wildcard, "*.%s", extension.listed);
        std::string pattern = pattern_in(dir, wildcard);
        // Each extension's first `room`: those kept are then the first in
        // name order among them.
        size_t limit = room > SIZE_MAX - files.size() ? SIZE_MAX : files.size() + room;
        DosFindData found{};
        for (int error = dos_find_first(pattern.c_str(), 0, &found); error == DOS_OK;
             error = dos_find_next(&found)) {
            if (files.size() < limit) {
                files.push_back(found_now(found));
            } else {
                ++*left_out;
            }
        }
    }
    // Each extension was searched separately, so only this sort mixes them; it compares the DOS
    // names byte by byte, not the long ones.
    std::stable_sort(files.begin(), files.end(), [](const FoundEntry& a, const FoundEntry& b) {
        return strcmp(a.data.name, b.data.name) < 0;
    });
    // The entries cut here were stored, not counted in the loop, so none is counted twice.
    if (files.size() > room) {
        *left_out += int(files.size() - room);
        files.resize(room);
    }
    return files;
}

// DOS gives a label in 8.3 form, so "HOLIDAYP.ICS" becomes "HOLIDAYPICS". `size` must be at least
// 1, as the ending zero is written in any case.
void read_volume_label(const char* dir, char* label, size_t size)
{
    // The drive of the path, or the current one.
    std::string pattern = dir[0] && dir[1] == ':' ? std::string(dir, 2) + "*.*" : "*.*";
    DosFindData found{};
    if (dos_find_first(pattern.c_str(), DOS_ATTR_VOLUME, &found) != DOS_OK) {
        snprintf(label, size, "none");
        return;
    }
    size_t length = 0;
    for (const char* p = found.name; *p && length + 1 < size; ++p) {
        if (*p != '.') {
            label[length++] = *p;
        }
    }
    label[length] = 0;
}
