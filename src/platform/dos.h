// The DOS service (INT 21h) over the host file system. Drives are host
// directories; names are seen as 8.3 names (aliases for long host names).
// Calls answer 0 for success or a DOS error code, like AX with carry set.
#pragma once
#include "platform/memory.h"
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// DOS error codes the program may see.
constexpr int DOS_OK = 0;
constexpr int DOSERR_INVALID_FUNCTION = 0x01;
constexpr int DOSERR_FILE_NOT_FOUND = 0x02;
constexpr int DOSERR_PATH_NOT_FOUND = 0x03;
constexpr int DOSERR_TOO_MANY_FILES = 0x04;
constexpr int DOSERR_ACCESS_DENIED = 0x05;
constexpr int DOSERR_INVALID_HANDLE = 0x06;
constexpr int DOSERR_INVALID_DRIVE = 0x0F;
constexpr int DOSERR_CURRENT_DIR = 0x10;
constexpr int DOSERR_NO_MORE_FILES = 0x12;
constexpr int DOSERR_WRITE_PROTECT = 0x13;
constexpr int DOSERR_NOT_READY = 0x15;
constexpr int DOSERR_LOCK_VIOLATION = 0x21;
constexpr int DOSERR_FILE_EXISTS = 0x50;
constexpr int DOSERR_FAIL_ON_INT24 = 0x53;

// File attributes.
constexpr uint8_t DOS_ATTR_READONLY = 0x01;
constexpr uint8_t DOS_ATTR_HIDDEN = 0x02;
constexpr uint8_t DOS_ATTR_SYSTEM = 0x04;
constexpr uint8_t DOS_ATTR_VOLUME = 0x08;
constexpr uint8_t DOS_ATTR_DIRECTORY = 0x10;
constexpr uint8_t DOS_ATTR_ARCHIVE = 0x20;

// Open access codes (AL of AH=3Dh).
constexpr uint8_t DOS_OPEN_READ = 0;
constexpr uint8_t DOS_OPEN_WRITE = 1;
constexpr uint8_t DOS_OPEN_READWRITE = 2;

// A flag of the extended open's mode (BX of AX=6C00h): a hardware error on
// the file fails the call (DOSERR_FAIL_ON_INT24) instead of asking INT 24h,
// at the open and at every later call on the handle.
constexpr uint16_t DOS_OPEN_NO_INT24 = 0x2000;

// Seek origins (AL of AH=42h).
constexpr uint8_t DOS_SEEK_SET = 0;
constexpr uint8_t DOS_SEEK_CUR = 1;
constexpr uint8_t DOS_SEEK_END = 2;

constexpr int DOS_MAX_HANDLES = 20;

// A DOS path: at most 80 characters, drive and directories, no trailing
// backslash (a drive's root is "D:").
constexpr int PATH_MAX_DOS = 80;

// How many DOS calls of this thread a hardware error has failed so far
// (the handler answered Fail, or the file asked nobody): a caller that
// compares it before and after some work tells a failing disk from a bad
// file, as DOS's extended error (AH=59h) tells the class of the last one.
uint32_t dos_hardware_failures();

// Critical-error handler answers (AL on return from INT 24h).
constexpr int CRIT_IGNORE = 0;
constexpr int CRIT_RETRY = 1;
constexpr int CRIT_FAIL = 3;

// The disk transfer area of find first/next.
struct DosFindData {
    uint8_t attrib;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13]; // 8.3, upper case, zero-terminated
    // Search state owned by the DOS service.
    int search_id;
};

// INT 21h AH=30h: major version in the low byte, minor in the high byte.
uint16_t dos_version();
// AH=0Eh: select drive (0 = A:); returns the number of logical drives.
int dos_select_drive(int drive);
// AH=19h: the current drive (0 = A:).
int dos_current_drive();
// AH=3Bh: change the current directory (of the path's drive).
int dos_chdir(const char* path);
// AH=47h: current directory of a drive (0 = current, 1 = A:, ...), without
// drive letter and leading backslash, as DOS gives it (at most 64 characters).
int dos_getcwd(int drive, char* out);

// AH=3Dh, AH=3Ch, AH=3Eh. Only regular files are opened, and never with a
// wait (a FIFO or device is refused). Create follows no symbolic link: a
// name that is anything but a regular file is refused.
int dos_open(const char* path, uint8_t access, uint16_t* handle);
// AX=6C00h for an existing file: as AH=3Dh with the access in the mode's
// low byte, and DOS_OPEN_NO_INT24 when set.
int dos_extended_open(const char* path, uint16_t mode, uint16_t* handle);
int dos_create(const char* path, uint8_t attrib, uint16_t* handle);
int dos_close(uint16_t handle);
// AH=43h AL=00h: the attributes of whatever the name is, without following
// a symbolic link. A name that is neither a regular file nor a directory
// (a link, a FIFO, a device) shows as a system file: DOS_ATTR_SYSTEM.
int dos_get_attributes(const char* path, uint8_t* attrib);
// AH=68h: commit the file, what was written reaches the disk.
int dos_commit(uint16_t handle);
// AH=3Fh and AH=40h: straight between the file and a host or far buffer.
// A write of 0 bytes sets the file's length to the current position.
int dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t* done);
int dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done);
int dos_read_far(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done);
int dos_write_far(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done);
// AH=42h: move the file pointer; the new position goes to *position.
int dos_seek(uint16_t handle, int32_t offset, uint8_t origin, uint32_t* position);
// AH=41h.
int dos_delete(const char* path);

// AH=5Ch AL=00h and AL=01h: lock and unlock a region of an open file against
// every other handle, of this program or another (the host's record locks of
// the open file, so a handle's lock holds until it is unlocked or closed). A
// region held elsewhere is tried again as AX=440Bh set, then refused with
// DOSERR_LOCK_VIOLATION; a file system without locks answers
// DOSERR_INVALID_FUNCTION, as DOS without SHARE does.
int dos_lock(uint16_t handle, uint32_t offset, uint32_t length);
int dos_unlock(uint16_t handle, uint32_t offset, uint32_t length);
// AX=440Bh: how many times a refused lock is tried again, and how many
// milliseconds apart (by default for about three seconds).
void dos_set_sharing_retry(uint16_t retries, uint16_t delay_ms);
// The whole of a file, for dos_lock and dos_unlock.
constexpr uint32_t DOS_WHOLE_FILE = 0xFFFFFFFF;

// Not DOS calls: a file changed whole by writing its new version beside it,
// which then takes its place in one step. The file a path names is the one
// reached through any symbolic link: the link's target is replaced and the
// link stays a link.
// Whether the handle is open on the file the path names now (another program
// may have put a new file in its place since it was opened).
bool dos_handle_names(uint16_t handle, const char* path);
// How many names (hard links) the handle's file has; 0 when unknown.
int dos_link_count(uint16_t handle);
// Creates, empty and locked whole, the file that is to replace the existing
// file `path` names: beside it, under its name with the extension given
// (CATS.GRP gives CATS.GR$). Only a plain file is made or emptied there,
// never through a link; one left behind is taken again.
int dos_create_beside(const char* path, const char* extension, uint16_t* handle);
// The file open on `handle` (made by dos_create_beside) takes the place of
// the file `path` names, in one step, with its permissions; the handle stays
// open on it.
int dos_replace_with(uint16_t handle, const char* path);
// Closes the handle and removes its file (one dos_create_beside made).
int dos_discard(uint16_t handle);
// AH=4Eh and AH=4Fh. The pattern may carry a drive and directory.
int dos_find_first(const char* pattern, uint8_t attrib, DosFindData* dta);
int dos_find_next(DosFindData* dta);
// Not DOS calls: one listing, the searches a program makes of a directory
// one after another. In between, each host directory is read and each entry
// stat'ed once, however many searches and path look-ups need them: the
// listing sees the disk as it was when first read, but for changes made
// through this DOS, which drop what was read. The next listing reads anew.
void dos_begin_listing();
void dos_end_listing();

// The long name of the entry a search gave last (the search of `dta`), as
// the long-name searches of later DOS (AX=714Eh, 714Fh) give it beside the
// 8.3 name: the name on the disk, in code page 437 ("?" for what it lacks),
// cut to out_size - 1 characters; a volume label, "." and ".." as found.
// DOS_OK, or DOSERR_NO_MORE_FILES once that search has ended.
int dos_found_long_name(const DosFindData* dta, char* out, size_t out_size);

// Whether searches list a file of this name as itself (upper-cased), so a
// name the program makes is seen again as it was given: a valid 8.3 name of
// the characters DOS allows. Other names are listed under an alias.
bool dos_name_shows_as_itself(const char* name);

// AH=35h and AH=25h. Interrupt handlers are plain functions; an INT 24h
// handler returns its action code (CRIT_IGNORE, CRIT_RETRY, CRIT_FAIL).
using InterruptHandler = int (*)();
InterruptHandler dos_get_vector(uint8_t number);
void dos_set_vector(uint8_t number, InterruptHandler handler);

// Standard output (handle 1), printf-style. Goes to the real standard output
// unless the full-screen session is on (then the emulated console).
void dos_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dos_write_stdout(const char* text, size_t length);

// AH=4Ch: end the program with an exit code.
[[noreturn]] void dos_exit(int code);

// ---- Below: the machine's set-up, for main, hosts and tests ----

struct DriveEntry {
    char letter;           // 'C'..'Z'
    std::string host_root; // host directory that is the drive's root
    std::string label;     // volume label, empty for none (at most 11 characters)
};

// The drive table: C: = "/", then removable volumes; or a test's own table.
void dos_init_host_drives();
void dos_set_drives(const std::vector<DriveEntry>& drives);
// Current drive and directory from a host directory (must lie on a drive).
bool dos_set_current_host_dir(const std::string& host_dir);
// DOS path (with drive, 8.3 names) of a host path, or "" when on no drive.
std::string dos_path_of_host(const std::string& host_path);
// Host path of a DOS path (resolved against the current drive and directory),
// or "" when it does not resolve. Components that do not exist are kept as
// given (lower-cased unless they have lower case of their own).
std::string dos_host_path_of(const char* dos_path);
// Closes every handle and forgets searches and aliases: a fresh DOS.
void dos_reset();
// Remembers the aliases handed out in files under data_dir (the program's
// own directory), so each keeps naming the same host file in later runs.
// Until then, and after dos_reset, aliases hold for the run only.
void dos_keep_aliases_in(const std::string& data_dir);

// Error injection: the next matching host calls fail with host_errno.
enum class DosOp {
    OPEN,
    CREATE,
    READ,
    WRITE,
    SEEK,
    CLOSE,
    DELETE,
    FIND,
    CHDIR,
    RENAME,
    COMMIT,
    LOCK,
    ANY
};
struct DosFault {
    std::string path_contains; // matches the host path of the file; "" = any
    DosOp op = DosOp::ANY;
    int host_errno = 0; // EIO and the like go through INT 24h; ENOSPC on a
                        // write makes it short (partial_bytes written)
    int skip = 0;       // matching calls to let through first
    int count = 1;      // how many calls fail (-1: all)
    int partial_bytes = 0;
};
void dos_inject_fault(const DosFault& fault);
void dos_clear_faults();
// Injected faults not yet spent: a test tells by it whether its call came.
int dos_faults_left();

// The host work of directory searches: a directory's entries read, or one
// entry stat'ed. A test watches it to tell what a listing cost; null
// watches nothing. The watcher is called from whichever thread searches.
enum class DosTouch { READ_DIR, STAT };
using DosTouchWatcher = void (*)(DosTouch touch, const std::string& host_path);
void dos_watch_touches(DosTouchWatcher watcher);

// The program stopped as if killed: thrown at the stop a test asked for.
struct DosStopped {};
// Stops at the nth call that changes a disk (a write, a cut, a create, a
// delete or a rename; 1 is the first from now): DosStopped is thrown before
// it, or, with half_done, after the first half of a write's bytes went out.
// 0 stops nothing.
void dos_stop_at_write(int n, bool half_done = false);
// Whether the stop asked for came.
bool dos_stopped();
