// State and helpers shared by the parts of the DOS service.
#pragma once
#include "platform/dos.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr int DOS_DRIVE_COUNT = 26; // A: .. Z:, what select drive reports
constexpr int DOS_CWD_MAX = 64;     // characters of a current directory

struct DriveState {
    bool present = false;
    std::string host_root;
    std::string label;
    std::vector<std::string> cwd; // host names of the components below the root
};

extern DriveState dos_drives[DOS_DRIVE_COUNT];
extern int dos_drive; // current drive, 0 = A:

// ---- directories (dos_dirs.cpp) ----

struct DirEntry {
    std::string host_name;
    std::string dos_name; // 8.3, upper case
    bool is_dir = false;
};

using DirEntries = std::shared_ptr<const std::vector<DirEntry>>;

// A host directory as DOS sees it: regular files and directories in host
// name order, each with its 8.3 name. Null (errno set) when it cannot be
// read. An open listing reads each directory once.
DirEntries list_host_dir(const std::string& host_dir);
// The entry a DOS path component names: by exact name, 8.3 name or name
// without regard to case. Null when there is none.
const DirEntry* match_entry(const std::vector<DirEntry>& entries, const std::string& component);
// Looks a component up in a host directory (its dos_name may be left empty).
bool find_entry(const std::string& host_dir, const std::string& component, DirEntry* entry);

std::string host_join(const std::string& root, const std::vector<std::string>& parts);
std::string host_child(const std::string& dir, const std::string& name);

// ---- paths (dos_paths.cpp) ----

struct ParsedPath {
    int drive = 0;
    bool absolute = false;
    std::vector<std::string> components; // raw, without empty ones
};

// Splits a DOS path; DOSERR_PATH_NOT_FOUND for a missing drive.
int parse_dos_path(const char* path, ParsedPath* parsed);
// Walks the first `count` components as existing directories (with "." and
// ".."); out gets the host names below the drive root.
int walk_dirs(const ParsedPath& parsed, size_t count, std::vector<std::string>* out);

// A path split into its directory (existing, resolved) and its last name.
struct ResolvedName {
    int drive = 0;
    std::vector<std::string> dir; // host names below the root
    std::string dir_host;         // host path of the directory
    std::string name;             // last component as given ("" for a directory path)
};
int resolve_name(const char* path, ResolvedName* out);
// The DOS text of a drive directory (8.3 names joined with "\").
std::string dos_dir_text(int drive, const std::vector<std::string>& host_parts);

// ---- handles (dos_files.cpp) ----

// Runs the open or create of a host file into a free handle.
int open_host_file(DosOp op, const std::string& host_path, int flags, unsigned mode, uint8_t access,
                   uint16_t* handle);
// The host descriptor and path of an open file handle; false for none.
bool handle_host_file(uint16_t handle, int* fd, std::string* host_path);
// Handles open on the host file `from` now name it `to` (it was renamed).
void rename_handle_paths(const std::string& from, const std::string& to);
// The host path of an existing file (not a directory), or a DOS error.
int existing_host_file(const char* path, std::string* host_path);

// ---- host calls (dos_faults.cpp) ----

enum class HostOutcome { DONE, ERROR, IGNORED, FAILED };

// Runs a host call (answering -1 with errno on failure) with the injected
// faults and the critical-error convention: hardware-like errors go to the
// INT 24h handler, which may ignore, retry or fail (or, when may_ask is
// false, the call fails at once). On ERROR *error holds the errno; for an
// injected short write *value holds the bytes allowed.
HostOutcome host_call(DosOp op, const std::string& host_path, const std::function<long()>& call,
                      long* value, int* error, bool may_ask = true);
// The DOS error for an ordinary host error; `missing` is the code for ENOENT.
int dos_error_of(int error, int missing);
// A write refused for want of room: the disk is full, or the user's quota
// is. DOS writes then stop short, as on a full disk.
bool is_no_room(int error);
// A call that changes a disk counts towards the stop of dos_stop_at_write:
// at the stop it throws DosStopped, or answers true when a write is to stop
// half done (the caller writes the half, then calls stop_now).
bool stop_point(bool is_write);
[[noreturn]] void stop_now();

// ---- listings (dos_listing.cpp) ----

// What a search shows of an entry besides its name, from one stat of it.
struct EntryFacts {
    uint8_t attrib = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t size = 0;
};

// The directory as the open listing read it; null when no listing is open
// or it has not been read in this one.
DirEntries listed_dir(const std::string& host_dir);
// Keeps a directory just read for the rest of the open listing, if any.
void keep_listed_dir(const std::string& host_dir, const DirEntries& entries);
// The facts of the entry at host_path as the open listing stat'ed it.
bool listed_facts(const std::string& host_path, EntryFacts* facts);
void keep_listed_facts(const std::string& host_path, const EntryFacts& facts);
// A disk is about to change through this DOS: what was read may go stale.
void drop_listed();
// Tells the watcher of dos_watch_touches, if any.
void touched(DosTouch touch, const std::string& host_path);

// ---- reset hooks ----
void dos_close_all_files();
void dos_forget_searches();
// Forgets the aliases handed out so far and stops remembering them across
// runs (a fresh DOS).
void dos_forget_aliases();
void dos_reset_vectors();
// The sharing retries as DOS starts with them.
void dos_reset_sharing();
