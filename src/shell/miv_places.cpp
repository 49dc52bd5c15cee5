// A MIV's picture looked up in the alias store, checked against its disk.
#include "shell/miv_places.h"
#include "platform/dos.h"
#include "platform/remembered_aliases.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

std::string upper(std::string text)
{
    for (char& c : text) {
        c = char(toupper(uint8_t(c)));
    }
    return text;
}

// The volume label of a drive as the PIC panel stores it in a MIV: without
// its dots, "none" for no label.
std::string drive_label(char drive)
{
    char pattern[] = "?:\\*.*";
    pattern[0] = drive;
    DosFindData found{};
    if (dos_find_first(pattern, DOS_ATTR_VOLUME, &found) != DOS_OK) {
        return "none";
    }
    std::string label;
    for (const char* p = found.name; *p; ++p) {
        if (*p != '.') {
            label += *p;
        }
    }
    return label;
}

// Whether the folder is there now on a disk whose label is not `disk`.
bool on_other_disk(const std::string& folder, const std::string& disk)
{
    std::string dos = dos_path_of_host(folder);
    uint8_t attrib = 0;
    if (dos.size() < 2 || dos.size() > size_t(PATH_MAX_DOS) ||
        dos_get_attributes(dos.c_str(), &attrib) != DOS_OK || !(attrib & DOS_ATTR_DIRECTORY)) {
        return false;
    }
    return upper(drive_label(dos[0])) != upper(disk);
}

} // namespace

AliasPlaces alias_places()
{
    AliasPlaces places;
    for (RememberedAlias& kept : remembered_aliases()) {
        places.emplace(upper(kept.alias), PicPlace{std::move(kept.folder), std::move(kept.name)});
    }
    return places;
}

std::vector<PicPlace> miv_places(const AliasPlaces& places, const std::string& pic_name,
                                 const std::string& disk_name)
{
    std::vector<PicPlace> found;
    auto [first, last] = places.equal_range(upper(pic_name));
    for (auto it = first; it != last; ++it) {
        if (!on_other_disk(it->second.folder, disk_name)) {
            found.push_back(it->second);
        }
    }
    // The store's files come in no set order; the listing should not change.
    std::sort(found.begin(), found.end(), [](const PicPlace& a, const PicPlace& b) {
        return a.folder != b.folder ? a.folder < b.folder : a.name < b.name;
    });
    return found;
}
