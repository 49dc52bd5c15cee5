// Directory searches: find first and find next.
#include "platform/cp437.h"
#include "platform/detail/dos_names.h"
#include "platform/detail/dos_state.h"
#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gathers every match of a DOS directory search at the first call and hands them out one per call.
// dos_find_first resolves the pattern, has collect build the sorted result, stores it in a slot of
// searches and gives the first entry through give_next. dos_find_next and dos_found_long_name find
// the slot again by the id that give_next left in the caller's transfer area. A running search
// therefore does not see later changes of the directory.
constexpr unsigned SEARCH_SLOTS = 16; // searches left unfinished are dropped in turn

struct Found {
    std::string name;
    EntryFacts facts;
    std::string host_name; // "" where the DOS name is the only one
};

struct Search {
    // 0 marks a free slot.
    int id = 0;
    std::vector<Found> found;
    // Index of the entry to give next, so the one given last is at next - 1.
    size_t next = 0;
};

Search searches[SEARCH_SLOTS];
// Starts at 1 because 0 means free. The id modulo 16 picks the slot: search 17 takes slot 1 and
// drops search 1 if that is still there.
int next_search_id = 1;

// DOS packed time and date; times before 1980 show as 1-1-1980.
void dos_time_of(time_t when, uint16_t* time, uint16_t* date)
{
    // Seconds are halved to fit five bits: 13:45:30 packs as 13 << 11 | 45 << 5 | 15 = 0x6DAF. The
    // year offset stops at 127, so later years show as 2107.
    tm local{};
    localtime_r(&when, &local);
    int year = local.tm_year + 1900;
    if (year < 1980) {
        *time = 0;
        *date = uint16_t(1 << 5 | 1);
        return;
    }
    *time = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    *date = uint16_t(std::min(year - 1980, 127) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

// Takes the facts from the open listing if they are there, else from stat, and keeps them for the
// next search. An entry whose stat fails is still listed, with its kind and otherwise default
// facts.
EntryFacts facts_of(const std::string& host_path, bool is_dir)
{
    EntryFacts f;
    uint8_t kind = is_dir ? DOS_ATTR_DIRECTORY : DOS_ATTR_ARCHIVE;
    // Kept as the other kind, it was another entry of that name: stat'ed anew.
    if (listed_facts(host_path, &f) &&
        (f.attrib & DOS_ATTR_DIRECTORY) == (kind & DOS_ATTR_DIRECTORY)) {
        return f;
    }
    // listed_facts may have filled f with the facts of the other kind.
    f = EntryFacts{};
    touched(DosTouch::STAT, host_path);
    struct stat st;
    if (stat(host_path.c_str(), &st) == 0) {
        dos_time_of(st.st_mtime, &f.time, &f.date);
        if (!is_dir) {
            // A file of 5 GiB shows as 4294967295 bytes instead of wrapping to 1 GiB.
            f.size = uint32_t(std::min<uint64_t>(uint64_t(st.st_size), UINT32_MAX));
            // The mode is tested as well as access, since access grants root writing even where no
            // write bit is set.
            bool read_only = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                             access(host_path.c_str(), W_OK) != 0;
            f.attrib = read_only ? DOS_ATTR_READONLY : 0;
        }
    }
    f.attrib |= kind;
    keep_listed_facts(host_path, f);
    return f;
}

Found found_of(const std::string& host_path, const std::string& name, bool is_dir,
               const std::string& host_name = "")
{
    return Found{name, facts_of(host_path, is_dir), host_name};
}

// A label as DOS lists it: a name of 8 and an extension of 3 characters.
std::string label_name(const std::string& label)
{
    // An 11-character label such as DISKLABEL01 becomes DISKLABE.L01; one of up to 8 stays as it
    // is.
    return label.size() > 8 ? label.substr(0, 8) + "." + label.substr(8) : label;
}

bool name_wanted(const std::string& pattern, const DirEntry& entry, const DirEntry* exact)
{
    // Without wildcards the addresses are compared, so exact must point into the same list as
    // entry; null matches nothing.
    return has_wildcards(pattern) ? wildcard_match(pattern, entry.dos_name) : &entry == exact;
}

// The directory's entries, from the open listing or read now; a DOS error
// or DOS_OK, with no entries where the read was ignored.
int dir_entries(const std::string& dir_host, DirEntries* entries)
{
    *entries = listed_dir(dir_host);
    if (*entries) {
        return DOS_OK;
    }
    long value = 0;
    int error = 0;
    HostOutcome outcome = host_call(
        DosOp::FIND, dir_host,
        [&]() -> long {
            *entries = list_host_dir(dir_host);
            return *entries ? 0 : -1;
        },
        &value, &error);
    if (outcome == HostOutcome::FAILED) {
        return DOSERR_FAIL_ON_INT24;
    }
    if (outcome == HostOutcome::ERROR) {
        return dos_error_of(error, DOSERR_PATH_NOT_FOUND);
    }
    if (outcome == HostOutcome::IGNORED) {
        entries->reset(); // as if the directory were empty
    }
    return DOS_OK;
}

// Fills `found` with what the search shows; a DOS error or DOS_OK.
int collect(const ResolvedName& where, uint8_t attrib, std::vector<Found>* found)
{
    const std::string& pattern = where.name;
    // The volume bit wins over all others: such a search gives the label or nothing and never
    // reads the directory.
    if (attrib & DOS_ATTR_VOLUME) {
        std::string label = label_name(dos_drives[where.drive].label);
        if (!label.empty() && wildcard_match(pattern, label)) {
            found->push_back(Found{label, EntryFacts{DOS_ATTR_VOLUME, 0, 0, 0}, ""});
        }
        return DOS_OK;
    }
    DirEntries entries;
    if (int error = dir_entries(where.dir_host, &entries)) {
        return error;
    }
    if (!entries) {
        return DOS_OK;
    }
    bool want_dirs = attrib & DOS_ATTR_DIRECTORY;
    // The root has no dot entries; the test also keeps end() - 1 below valid, as where.dir then
    // has at least one part.
    if (want_dirs && !where.dir.empty()) {
        if (wildcard_match(pattern, ".")) {
            found->push_back(found_of(where.dir_host, ".", true));
        }
        if (wildcard_match(pattern, "..")) {
            // For the parts A, B the parent is A; for A alone it is empty, which means the drive's
            // root.
            std::vector<std::string> parent(where.dir.begin(), where.dir.end() - 1);
            found->push_back(
                found_of(host_join(dos_drives[where.drive].host_root, parent), "..", true));
        }
    }
    // Only the entries wanted are put in 8.3 name order (no two share one).
    const DirEntry* exact = has_wildcards(pattern) ? nullptr : match_entry(*entries, pattern);
    std::vector<const DirEntry*> wanted;
    for (const DirEntry& entry : *entries) {
        // Plain files are listed whatever the attribute asks for, directories only with their bit
        // set.
        if ((!entry.is_dir || want_dirs) && name_wanted(pattern, entry, exact)) {
            wanted.push_back(&entry);
        }
    }
    std::sort(wanted.begin(), wanted.end(),
              [](const DirEntry* a, const DirEntry* b) { return a->dos_name < b->dos_name; });
    found->reserve(found->size() + wanted.size());
    for (const DirEntry* entry : wanted) {
        found->push_back(found_of(host_child(where.dir_host, entry->host_name), entry->dos_name,
                                  entry->is_dir, entry->host_name));
    }
    return DOS_OK;
}

// Copies the next entry of a search into the transfer area.
int give_next(Search& search, DosFindData* dta)
{
    // The slot is freed once the entries run out, so a further call with the same id gets the same
    // error.
    if (search.next >= search.found.size()) {
        search = Search{};
        return DOSERR_NO_MORE_FILES;
    }
    const Found& f = search.found[search.next++];
    dta->attrib = f.facts.attrib;
    dta->time = f.facts.time;
    dta->date = f.facts.date;
    dta->size = f.facts.size;
    // Clearing the whole field and copying at most its size less one keeps the name
    // zero-terminated.
    std::memset(dta->name, 0, sizeof dta->name);
    std::memcpy(dta->name, f.name.c_str(), std::min(f.name.size(), sizeof dta->name - 1));
    dta->search_id = search.id;
    return DOS_OK;
}

} // namespace

void dos_forget_searches()
{
    dos_end_listing();
    for (Search& search : searches) {
        search = Search{};
    }
}

// INT 21h AH=4Eh
int dos_find_first(const char* pattern, uint8_t attrib, DosFindData* dta)
{
    ResolvedName where;
    if (int error = resolve_name(pattern, &where)) {
        return error;
    }
    if (where.name.empty()) {
        return DOSERR_NO_MORE_FILES;
    }
    std::vector<Found> found;
    if (int error = collect(where, attrib, &found)) {
        return error;
    }
    int id = next_search_id++;
    Search& search = searches[unsigned(id) % SEARCH_SLOTS];
    search = Search{id, std::move(found), 0};
    // With nothing found this frees the slot at once and reports no more files, leaving the
    // transfer area as it was.
    return give_next(search, dta);
}

// INT 21h AH=4Fh
int dos_find_next(DosFindData* dta)
{
    Search& search = searches[unsigned(dta->search_id) % SEARCH_SLOTS];
    // The id must match because a later search may have taken the slot. The test for 0 stops a
    // zeroed transfer area from matching a free slot 0.
    if (search.id == 0 || search.id != dta->search_id) {
        return DOSERR_NO_MORE_FILES;
    }
    return give_next(search, dta);
}

// Gives the host's name, in code page 437, of the entry given last. It must be asked for before a
// find next runs out, which frees the slot.
int dos_found_long_name(const DosFindData* dta, char* out, size_t out_size)
{
    if (out_size == 0) {
        return DOSERR_INVALID_FUNCTION;
    }
    out[0] = 0;
    const Search& search = searches[unsigned(dta->search_id) % SEARCH_SLOTS];
    if (search.id == 0 || search.id != dta->search_id || search.next == 0) {
        return DOSERR_NO_MORE_FILES;
    }
    const Found& f = search.found[search.next - 1];
    std::string name = f.host_name.empty() ? f.name : cp437_of_host_name(f.host_name);
    // A longer name is cut to leave room for the final zero: at most 12 characters for an out_size
    // of 13.
    size_t length = std::min(name.size(), out_size - 1);
    std::memcpy(out, name.data(), length);
    out[length] = 0;
    return DOS_OK;
}
