// Host directories as DOS sees them: which entries show and their 8.3 names.
#include "platform/detail/alias_store.h"
#include "platform/detail/dos_names.h"
#include "platform/detail/dos_state.h"
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>

namespace {

// Regular file or directory (following links); others are not shown.
bool shown_kind(const std::string& dir, const dirent* d, bool* is_dir)
{
    if (d->d_type == DT_REG || d->d_type == DT_DIR) {
        *is_dir = d->d_type == DT_DIR;
        return true;
    }
    if (d->d_type != DT_LNK && d->d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat st;
    if (stat(host_child(dir, d->d_name).c_str(), &st) != 0) {
        return false;
    }
    *is_dir = S_ISDIR(st.st_mode);
    return S_ISDIR(st.st_mode) || S_ISREG(st.st_mode);
}

std::string strip_trailing_dot(const std::string& component)
{
    if (component.size() > 1 && component.back() == '.' && component != "..") {
        return component.substr(0, component.size() - 1);
    }
    return component;
}

// The aliases given in each directory (by its real path), with those
// remembered from earlier runs once it is first listed.
struct DirAliases {
    KeptAliases kept;
    bool loaded = false;
};
std::map<std::string, DirAliases> dir_aliases;
// Taken while the aliases and their store are looked at or changed, so that
// threads may resolve names at once.
std::mutex alias_lock;

std::string real_path(const std::string& host_dir)
{
    char* real = realpath(host_dir.c_str(), nullptr);
    std::string path = real ? real : host_dir;
    free(real);
    return path;
}

} // namespace

std::string host_child(const std::string& dir, const std::string& name)
{
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string host_join(const std::string& root, const std::vector<std::string>& parts)
{
    std::string path = root;
    for (const std::string& part : parts) {
        path = host_child(path, part);
    }
    return path;
}

DirEntries list_host_dir(const std::string& host_dir)
{
    if (DirEntries kept = listed_dir(host_dir)) {
        return kept;
    }
    touched(DosTouch::READ_DIR, host_dir);
    DIR* dir = opendir(host_dir.c_str());
    if (!dir) {
        return nullptr;
    }
    auto entries = std::make_shared<std::vector<DirEntry>>();
    while (const dirent* d = readdir(dir)) {
        std::string name = d->d_name;
        bool is_dir = false;
        if (name == "." || name == ".." || !shown_kind(host_dir, d, &is_dir)) {
            continue;
        }
        entries->push_back(DirEntry{name, "", is_dir});
    }
    closedir(dir);
    std::sort(entries->begin(), entries->end(),
              [](const DirEntry& a, const DirEntry& b) { return a.host_name < b.host_name; });
    std::vector<std::string> names;
    names.reserve(entries->size());
    for (const DirEntry& e : *entries) {
        names.push_back(e.host_name);
    }
    // An alias once given stays with its name: for the run, as the program
    // keeps paths (its current directory, the group path) that must not move
    // to a sibling, and across runs, as a group keeps the PICs' 8.3 names.
    std::string dir_key = real_path(host_dir);
    {
        std::lock_guard<std::mutex> lock(alias_lock);
        DirAliases& aliases = dir_aliases[dir_key];
        if (!aliases.loaded) {
            aliases.kept = alias_store_load(dir_key);
            aliases.loaded = true;
        }
        std::vector<std::string> shown = make_83_names(names, aliases.kept);
        bool given = false;
        for (size_t i = 0; i < entries->size(); i++) {
            (*entries)[i].dos_name = shown[i];
            if (shown[i] != upper_ascii(names[i]) && aliases.kept[names[i]] != shown[i]) {
                aliases.kept[names[i]] = shown[i];
                given = true;
            }
        }
        if (given) {
            alias_store_save(dir_key, &aliases.kept);
        }
    }
    keep_listed_dir(host_dir, entries);
    return entries;
}

bool dos_name_shows_as_itself(const char* name)
{
    return shows_as_itself(name);
}

void dos_forget_aliases()
{
    drop_listed(); // its names may have been given under the old aliases
    std::lock_guard<std::mutex> lock(alias_lock);
    dir_aliases.clear();
    alias_store_open("");
}

void dos_keep_aliases_in(const std::string& data_dir)
{
    dos_forget_aliases();
    std::lock_guard<std::mutex> lock(alias_lock);
    alias_store_open(data_dir + "/aliases");
}

const DirEntry* match_entry(const std::vector<DirEntry>& entries, const std::string& component)
{
    for (const DirEntry& e : entries) {
        if (e.host_name == component) {
            return &e;
        }
    }
    std::string dos = upper_ascii(strip_trailing_dot(component));
    for (const DirEntry& e : entries) {
        if (e.dos_name == dos) {
            return &e;
        }
    }
    for (const DirEntry& e : entries) {
        if (equal_nocase(e.host_name, component)) {
            return &e;
        }
    }
    return nullptr;
}

bool find_entry(const std::string& host_dir, const std::string& component, DirEntry* entry)
{
    if (component.empty() || component.find('/') != std::string::npos) {
        return false;
    }
    // The exact name comes first; it needs no listing of the directory.
    struct stat st;
    if (component != "." && component != ".." &&
        stat(host_child(host_dir, component).c_str(), &st) == 0 &&
        (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        *entry = DirEntry{component, "", S_ISDIR(st.st_mode)};
        return true;
    }
    DirEntries entries = list_host_dir(host_dir);
    if (!entries) {
        return false;
    }
    const DirEntry* found = match_entry(*entries, component);
    if (found) {
        *entry = *found;
    }
    return found != nullptr;
}
