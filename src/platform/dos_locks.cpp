// Locks between programs on one file, and what a handle is open on.
//
// A lock is the host's open file description lock (F_OFD_SETLK): it belongs
// to the handle, as a DOS lock does, so another handle of the same program is
// refused too, and closing some other handle of the file does not drop it
// (a classic POSIX record lock would go with the first close). It is a
// byte-range record lock like those NFS and SMB carry to the server.
#include "platform/detail/dos_state.h"
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr uint16_t DEFAULT_RETRIES = 300;
constexpr uint16_t DEFAULT_DELAY_MS = 10;
uint16_t sharing_retries = DEFAULT_RETRIES;
uint16_t sharing_delay_ms = DEFAULT_DELAY_MS;

// What a file system without record locks answers.
bool no_locks_here(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

int set_region(uint16_t handle, uint32_t offset, uint32_t length, short type)
{
    int fd = -1;
    std::string host_path;
    if (!handle_host_file(handle, &fd, &host_path)) {
        return DOSERR_INVALID_HANDLE;
    }
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = off_t(offset);
    region.l_len = off_t(length);
    for (int tries = 0;; tries++) {
        long value = 0;
        int error = 0;
        HostOutcome outcome = host_call(
            DosOp::LOCK, host_path, [&]() -> long { return fcntl(fd, F_OFD_SETLK, &region); },
            &value, &error);
        if (outcome == HostOutcome::DONE || outcome == HostOutcome::IGNORED) {
            return DOS_OK;
        }
        if (outcome == HostOutcome::FAILED) {
            return DOSERR_FAIL_ON_INT24;
        }
        if (error == EINTR) {
            continue;
        }
        if (no_locks_here(error)) {
            return DOSERR_INVALID_FUNCTION;
        }
        if (error != EAGAIN && error != EACCES) {
            return dos_error_of(error, DOSERR_INVALID_HANDLE);
        }
        if (type == F_UNLCK || tries >= sharing_retries) {
            return DOSERR_LOCK_VIOLATION;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(sharing_delay_ms));
    }
}

} // namespace

// INT 21h AH=5Ch AL=00h
int dos_lock(uint16_t handle, uint32_t offset, uint32_t length)
{
    return set_region(handle, offset, length, F_WRLCK);
}

// INT 21h AH=5Ch AL=01h
int dos_unlock(uint16_t handle, uint32_t offset, uint32_t length)
{
    return set_region(handle, offset, length, F_UNLCK);
}

// INT 21h AX=440Bh
void dos_set_sharing_retry(uint16_t retries, uint16_t delay_ms)
{
    sharing_retries = retries;
    sharing_delay_ms = delay_ms;
}

void dos_reset_sharing()
{
    dos_set_sharing_retry(DEFAULT_RETRIES, DEFAULT_DELAY_MS);
}

bool dos_handle_names(uint16_t handle, const char* path)
{
    int fd = -1;
    std::string open_path, host_path;
    struct stat open_st, named_st;
    return handle_host_file(handle, &fd, &open_path) &&
           existing_host_file(path, &host_path) == DOS_OK && fstat(fd, &open_st) == 0 &&
           stat(host_path.c_str(), &named_st) == 0 && open_st.st_dev == named_st.st_dev &&
           open_st.st_ino == named_st.st_ino;
}

int dos_link_count(uint16_t handle)
{
    int fd = -1;
    std::string host_path;
    struct stat st;
    if (!handle_host_file(handle, &fd, &host_path) || fstat(fd, &st) != 0) {
        return 0;
    }
    return int(st.st_nlink);
}
