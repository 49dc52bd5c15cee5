// A file changed whole: its new version is written beside it and then takes
// its place in one step. Beside means beside the file itself: a symbolic link
// is followed to its target, which is replaced, and the link stays.
#include "platform/detail/dos_state.h"
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The host path of the file a DOS path names, through every link.
int target_of(const char* path, std::string* target)
{
    std::string host_path;
    if (int error = existing_host_file(path, &host_path)) {
        return error;
    }
    char* real = realpath(host_path.c_str(), nullptr);
    if (!real) {
        return dos_error_of(errno, DOSERR_FILE_NOT_FOUND);
    }
    *target = real;
    free(real);
    return DOS_OK;
}

bool has_lower(const std::string& text)
{
    for (char c : text) {
        if (islower(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}

// The name beside `name` with the extension `extension`, in lower case when
// the name has lower case of its own; never the name itself.
std::string beside_name(const std::string& name, const char* extension)
{
    std::string ext = extension;
    if (has_lower(name)) {
        for (char& c : ext) {
            c = char(tolower(static_cast<unsigned char>(c)));
        }
    }
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string beside = stem + "." + ext;
    return beside == name ? name + "." + ext : beside;
}

bool same_file(int fd, const std::string& host_path)
{
    struct stat open_st, named_st;
    return fstat(fd, &open_st) == 0 && lstat(host_path.c_str(), &named_st) == 0 &&
           open_st.st_dev == named_st.st_dev && open_st.st_ino == named_st.st_ino;
}

// Opens the file at host_path as a plain file (made when missing, never
// through a link) and locks it whole; false when it is not that file any
// more once locked (another program renamed it away meanwhile).
int open_locked(const std::string& host_path, uint16_t* handle, bool* same)
{
    struct stat st;
    if (lstat(host_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return DOSERR_ACCESS_DENIED;
    }
    if (int error = open_host_file(DosOp::CREATE, host_path, O_RDWR | O_CREAT | O_NOFOLLOW, 0666,
                                   DOS_OPEN_READWRITE, handle)) {
        return error;
    }
    int error = dos_lock(*handle, 0, DOS_WHOLE_FILE);
    if (error != DOS_OK && error != DOSERR_INVALID_FUNCTION) {
        dos_close(*handle);
        return error;
    }
    int fd = -1;
    std::string open_path;
    *same = handle_host_file(*handle, &fd, &open_path) && same_file(fd, host_path);
    return DOS_OK;
}

constexpr int OPEN_TRIES = 3;

} // namespace

int dos_create_beside(const char* path, const char* extension, uint16_t* handle)
{
    std::string target;
    if (int error = target_of(path, &target)) {
        return error;
    }
    size_t slash = target.rfind('/');
    std::string dir = target.substr(0, slash + 1);
    std::string beside = dir + beside_name(target.substr(slash + 1), extension);
    stop_point(false);
    drop_listed();
    for (int tries = 0; tries < OPEN_TRIES; tries++) {
        bool same = false;
        if (int error = open_locked(beside, handle, &same)) {
            return error;
        }
        if (!same) {
            dos_close(*handle);
            continue;
        }
        int fd = -1;
        std::string open_path;
        handle_host_file(*handle, &fd, &open_path);
        long value = 0;
        int error = 0;
        // Emptied only now, under the lock: one left behind is taken again.
        HostOutcome outcome = host_call(
            DosOp::CREATE, beside, [&]() -> long { return ftruncate(fd, 0); }, &value, &error);
        if (outcome == HostOutcome::DONE) {
            return DOS_OK;
        }
        dos_close(*handle);
        return outcome == HostOutcome::ERROR ? dos_error_of(error, DOSERR_PATH_NOT_FOUND)
                                             : DOSERR_FAIL_ON_INT24;
    }
    return DOSERR_ACCESS_DENIED;
}

int dos_replace_with(uint16_t handle, const char* path)
{
    int fd = -1;
    std::string from;
    if (!handle_host_file(handle, &fd, &from)) {
        return DOSERR_INVALID_HANDLE;
    }
    std::string target;
    if (int error = target_of(path, &target)) {
        return error;
    }
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        fchmod(fd, st.st_mode & 07777);
    }
    stop_point(false);
    drop_listed();
    long value = 0;
    int error = 0;
    HostOutcome outcome = host_call(
        DosOp::RENAME, target, [&]() -> long { return ::rename(from.c_str(), target.c_str()); },
        &value, &error);
    if (outcome == HostOutcome::DONE) {
        rename_handle_paths(from, target);
        return DOS_OK;
    }
    if (outcome == HostOutcome::ERROR) {
        return dos_error_of(error, DOSERR_FILE_NOT_FOUND);
    }
    return outcome == HostOutcome::FAILED ? DOSERR_FAIL_ON_INT24 : DOSERR_ACCESS_DENIED;
}

int dos_discard(uint16_t handle)
{
    int fd = -1;
    std::string host_path;
    if (!handle_host_file(handle, &fd, &host_path)) {
        return DOSERR_INVALID_HANDLE;
    }
    // Removed while it is still locked and still has this name: never
    // another's file that took the name.
    int result = DOS_OK;
    if (same_file(fd, host_path)) {
        stop_point(false);
        drop_listed();
        long value = 0;
        int error = 0;
        HostOutcome outcome = host_call(
            DosOp::DELETE, host_path, [&]() -> long { return ::unlink(host_path.c_str()); }, &value,
            &error);
        if (outcome == HostOutcome::FAILED) {
            result = DOSERR_FAIL_ON_INT24;
        } else if (outcome == HostOutcome::ERROR) {
            result = dos_error_of(error, DOSERR_FILE_NOT_FOUND);
        }
    }
    dos_close(handle);
    return result;
}
