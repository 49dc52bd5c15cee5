// File handles: create, open, close, read, write, seek and delete.
#include "platform/detail/dos_names.h"
#include "platform/detail/dos_state.h"
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Handle h uses slot h - 5: open_handle adds this offset and file_of takes it off again, so slot 0
// is handle 5.
constexpr uint16_t FIRST_FILE_HANDLE = 5; // 0..4 are the standard devices
constexpr int DOSERR_INVALID_ACCESS = 0x0C;

// One slot of the handle table. open_handle fills it as a whole, and closing puts these defaults
// back. Whether a slot is taken is decided by used, not by fd.
struct OpenFile {
    bool used = false;
    int fd = -1;
    // dos_read refuses a write-only handle and dos_write a read-only one, both before any host
    // call is made.
    uint8_t access = DOS_OPEN_READ;
    bool no_int24 = false; // hardware errors fail the call without asking INT 24h
    // Host calls on an open file go through fd; the path is kept so that host_call can match
    // injected faults against it, and for handle_host_file.
    std::string host_path;
};

OpenFile files[DOS_MAX_HANDLES];
// Taken while slots of the table are claimed, given back or walked, so that
// threads reading files of their own may open and close them at once. A
// slot in use is touched only by the holder of its handle.
std::mutex handle_table;

// Gives null for a standard handle, a number past the table and a slot not in use, so callers need
// just one test for a bad handle.
OpenFile* file_of(uint16_t handle)
{
    // The range test must come before the subtraction: handle 3 would otherwise give index -2.
    if (handle < FIRST_FILE_HANDLE || handle >= FIRST_FILE_HANDLE + DOS_MAX_HANDLES) {
        return nullptr;
    }
    OpenFile* file = &files[handle - FIRST_FILE_HANDLE];
    return file->used ? file : nullptr;
}

bool is_standard_handle(uint16_t handle)
{
    return handle < FIRST_FILE_HANDLE;
}

// Gives the lowest free slot, or -1 when the table is full. The caller must hold handle_table, and
// the answer holds only until the lock is let go.
int free_slot()
{
    for (int i = 0; i < DOS_MAX_HANDLES; i++) {
        if (!files[i].used) {
            return i;
        }
    }
    return -1;
}

// No write permission for anyone, or none for us: DOS's read-only attribute.
bool host_read_only(const std::string& path)
{
    // A path that cannot be looked up counts as writable here, so the later host call reports what
    // is wrong with it. The mode bits are tested besides access() because access() lets the
    // superuser write even a 0444 file.
    struct stat st;
    return stat(path.c_str(), &st) == 0 &&
           ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0);
}

// Whether something other than a regular file has this host name (a
// symbolic link, even a dangling one, a FIFO, a device, a directory).
bool taken_by_other(const std::string& host_path)
{
    struct stat st;
    // lstat looks at the link itself; stat would take a dangling link for a free name and a link
    // to a regular file for the file. A missing name gives false and may be created.
    return lstat(host_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The linear range of a far buffer, cut where the address space ends.
uint32_t far_count(FarPtr buffer, uint16_t count)
{
    // With 0x100 bytes left below MEMORY_SIZE, a count of 0x200 becomes 0x100, and the program
    // sees a short transfer. The subtraction is unsigned, so the start must not lie above
    // MEMORY_SIZE.
    uint32_t start = linear(buffer.seg, buffer.off);
    return std::min<uint32_t>(count, MEMORY_SIZE - start);
}

bool touches_video_window(FarPtr buffer, uint32_t count)
{
    uint32_t start = linear(buffer.seg, buffer.off);
    // Both ends are half-open: 0x10 bytes at 0x9FFF0 end exactly at 0xA0000 and do not touch the
    // window, while 0x11 bytes do.
    return start < 0xB0000 && start + count > 0xA0000;
}

// Runs the open or create of a host file into a free handle.
int open_handle(DosOp op, const std::string& host_path, int flags, unsigned mode, uint8_t access,
                bool no_int24, uint16_t* handle)
{
    {
        // A full table is refused before the host is asked, since a create would already have
        // emptied an existing file. The lock is dropped again before host_call, which may run the
        // INT 24h handler: a handler that opened or closed a file would wait forever on a mutex
        // its own thread holds.
        std::lock_guard<std::mutex> lock(handle_table);
        if (free_slot() < 0) {
            return DOSERR_TOO_MANY_FILES;
        }
    }
    long fd = -1;
    int error = 0;
    // Non-blocking, so that a FIFO or device put there meanwhile cannot hang
    // the open; it is refused below.
    HostOutcome outcome = host_call(
        op, host_path,
        [&]() -> long { return ::open(host_path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode); },
        &fd, &error, !no_int24);
    if (outcome == HostOutcome::ERROR) {
        return dos_error_of(error, DOSERR_FILE_NOT_FOUND);
    }
    // After IGNORED or FAILED, fd is the 0 that host_call stored and not a descriptor, so it must
    // be neither used nor closed.
    if (outcome != HostOutcome::DONE) {
        return DOSERR_FAIL_ON_INT24; // there is no file to give a handle for
    }
    struct stat st;
    // The check is made on the descriptor, so it judges the very file that was opened even if the
    // path has been changed since.
    if (fstat(int(fd), &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(int(fd));
        return DOSERR_ACCESS_DENIED;
    }
    // Only the open had to be non-blocking. The flag is masked out and the others are kept, so
    // reads and writes block as usual.
    fcntl(int(fd), F_SETFL, fcntl(int(fd), F_GETFL) & ~O_NONBLOCK);
    std::lock_guard<std::mutex> lock(handle_table);
    int slot = free_slot(); // another thread may have taken the one seen free
    // No slot owns the descriptor yet, so it has to be closed here or it would leak.
    if (slot < 0) {
        ::close(int(fd));
        return DOSERR_TOO_MANY_FILES;
    }
    files[slot] = OpenFile{true, int(fd), access, no_int24, host_path};
    *handle = uint16_t(FIRST_FILE_HANDLE + slot);
    return DOS_OK;
}

} // namespace

// Takes a host path as it stands: resolving the DOS name and testing for read-only are up to the
// caller. Handles opened this way ask INT 24h on hardware errors.
int open_host_file(DosOp op, const std::string& host_path, int flags, unsigned mode, uint8_t access,
                   uint16_t* handle)
{
    return open_handle(op, host_path, flags, mode, access, false, handle);
}

// Lends the descriptor; the slot still owns it, so the caller must not close it. For a bad handle
// both outputs are left alone.
bool handle_host_file(uint16_t handle, int* fd, std::string* host_path)
{
    OpenFile* file = file_of(handle);
    if (!file) {
        return false;
    }
    *fd = file->fd;
    *host_path = file->host_path;
    return true;
}

void rename_handle_paths(const std::string& from, const std::string& to)
{
    // The open descriptors follow a renamed file by themselves, so just the recorded paths change,
    // in every handle open on that file. The whole path must match: renaming /d/A leaves a handle
    // on /d/A/F as it was.
    std::lock_guard<std::mutex> lock(handle_table);
    for (OpenFile& file : files) {
        if (file.used && file.host_path == from) {
            file.host_path = to;
        }
    }
}

void dos_close_all_files()
{
    // Closes directly rather than through host_call, so neither an injected fault nor the INT 24h
    // handler can interrupt it. Afterwards numbering starts at handle 5 again.
    std::lock_guard<std::mutex> lock(handle_table);
    for (OpenFile& file : files) {
        if (file.used) {
            ::close(file.fd);
        }
        file = OpenFile{};
    }
}

namespace {

// The DOS path becomes a host directory and a last component in resolve_name, then a real host
// name in find_entry, and only then is it opened. Each step returns its own DOS error before the
// file is touched.
int open_existing(const char* path, uint8_t access, bool no_int24, uint16_t* handle)
{
    access &= 7; // sharing modes mean nothing here
    // The mask leaves 0 to 7: 0x42 becomes 2 and passes, while a value above DOS_OPEN_READWRITE
    // names no access mode.
    if (access > DOS_OPEN_READWRITE) {
        return DOSERR_INVALID_ACCESS;
    }
    ResolvedName resolved;
    if (int error = resolve_name(path, &resolved)) {
        return error;
    }
    if (resolved.name.empty()) {
        return DOSERR_ACCESS_DENIED;
    }
    DirEntry entry;
    if (!find_entry(resolved.dir_host, resolved.name, &entry)) {
        return DOSERR_FILE_NOT_FOUND;
    }
    std::string host_path = host_child(resolved.dir_host, entry.host_name);
    // The host lets a directory be opened for reading, so it is turned down here. A read-only file
    // stops only opens that would write.
    if (entry.is_dir || (access != DOS_OPEN_READ && host_read_only(host_path))) {
        return DOSERR_ACCESS_DENIED;
    }
    int flags = access == DOS_OPEN_READ ? O_RDONLY : access == DOS_OPEN_WRITE ? O_WRONLY : O_RDWR;
    return open_handle(DosOp::OPEN, host_path, flags, 0, access, no_int24, handle);
}

} // namespace

// INT 21h AH=3Dh
int dos_open(const char* path, uint8_t access, uint16_t* handle)
{
    return open_existing(path, access, false, handle);
}

// INT 21h AX=6C00h, for an existing file (open, fail if missing).
int dos_extended_open(const char* path, uint16_t mode, uint16_t* handle)
{
    // The low byte is the access as in dos_open. The no-INT-24h bit is tested in the full 16-bit
    // mode, and the choice stays with the handle for its later reads, writes, seeks and close.
    return open_existing(path, uint8_t(mode & 0xFF), (mode & DOS_OPEN_NO_INT24) != 0, handle);
}

// INT 21h AH=3Ch: creates the file, or empties it when it exists. Nothing
// but a regular file is written through: no link is followed.
int dos_create(const char* path, uint8_t attrib, uint16_t* handle)
{
    ResolvedName resolved;
    if (int error = resolve_name(path, &resolved)) {
        return error;
    }
    if (resolved.name.empty()) {
        return DOSERR_ACCESS_DENIED;
    }
    if (has_wildcards(resolved.name)) {
        return DOSERR_PATH_NOT_FOUND;
    }
    DirEntry entry;
    std::string host_path;
    // An existing file is found under its alias or in other letter case too, so creating
    // README.TXT empties a host file readme.txt instead of making a second one beside it.
    if (find_entry(resolved.dir_host, resolved.name, &entry)) {
        host_path = host_child(resolved.dir_host, entry.host_name);
        if (entry.is_dir || host_read_only(host_path)) {
            return DOSERR_ACCESS_DENIED;
        }
    } else {
        std::string name = resolved.name;
        // All trailing dots go, but one character is kept: "A.." becomes "A".
        while (name.size() > 1 && name.back() == '.') {
            name.pop_back(); // "NAME." is NAME on DOS
        }
        host_path = host_child(resolved.dir_host, new_host_name(name));
    }
    // find_entry follows links, so a link to a regular file gets this far and is refused here.
    // O_NOFOLLOW below catches a link put there after this test.
    if (taken_by_other(host_path)) {
        return DOSERR_ACCESS_DENIED;
    }
    // With false, stop_point either returns false or throws DosStopped, so there is no result to
    // test. It stands before the create, so a stop leaves the disk as it was.
    stop_point(false);
    drop_listed();
    // The mode matters only for a new file, and the umask still cuts it down. Even with 0444 the
    // creating open gets a writable descriptor, so the program can fill its read-only file.
    mode_t mode = (attrib & DOS_ATTR_READONLY) ? 0444 : 0666;
    return open_host_file(DosOp::CREATE, host_path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, mode,
                          DOS_OPEN_READWRITE, handle);
}

// INT 21h AH=3Eh
int dos_close(uint16_t handle)
{
    if (is_standard_handle(handle)) {
        return DOS_OK;
    }
    OpenFile* file = file_of(handle);
    if (!file) {
        return DOSERR_INVALID_HANDLE;
    }
    // Records whether the real close has run. host_call may repeat the call after a retry, and a
    // second close could hit a descriptor number that another thread has been given meanwhile.
    bool closed = false;
    long value = 0;
    int error = 0;
    HostOutcome outcome = host_call(
        DosOp::CLOSE, file->host_path,
        [&]() -> long {
            if (closed) {
                return 0; // a retry after a real failure: the descriptor is gone
            }
            closed = true;
            return ::close(file->fd);
        },
        &value, &error, !file->no_int24);
    // An injected fault takes the place of the call, so the descriptor may still be open here. It
    // is closed now because the slot is cleared whatever the outcome.
    if (!closed) {
        ::close(file->fd);
    }
    {
        std::lock_guard<std::mutex> lock(handle_table);
        *file = OpenFile{};
    }
    // The handle is already gone when an error is returned, so the caller cannot try the close
    // again.
    if (outcome == HostOutcome::FAILED) {
        return DOSERR_FAIL_ON_INT24;
    }
    return outcome == HostOutcome::ERROR ? dos_error_of(error, DOSERR_INVALID_HANDLE) : DOS_OK;
}

// INT 21h AH=3Fh
int dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t* done)
{
    *done = 0;
    if (is_standard_handle(handle)) {
        return DOS_OK; // no console input through handles
    }
    OpenFile* file = file_of(handle);
    if (!file) {
        return DOSERR_INVALID_HANDLE;
    }
    if (file->access == DOS_OPEN_WRITE) {
        return DOSERR_ACCESS_DENIED;
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
    // A host read may give less than asked, so it is repeated until the count is met or a read
    // gives 0, the end of the file. For 700 bytes left and a count of 1000, done ends at 700 with
    // DOS_OK. On an error, done still tells how many bytes arrived before it.
    while (*done < count) {
        long n = 0;
        int error = 0;
        HostOutcome outcome = host_call(
            DosOp::READ, file->host_path,
            [&]() -> long { return ::read(file->fd, bytes + *done, count - *done); }, &n, &error,
            !file->no_int24);
        if (outcome == HostOutcome::FAILED) {
            return DOSERR_FAIL_ON_INT24;
        }
        if (outcome == HostOutcome::ERROR) {
            return dos_error_of(error, DOSERR_ACCESS_DENIED);
        }
        if (outcome == HostOutcome::IGNORED || n == 0) {
            break;
        }
        *done = uint16_t(*done + n);
    }
    return DOS_OK;
}

namespace {

// A zero-length write: the file ends at the current position.
int cut_file(OpenFile* file)
{
    long value = 0;
    int error = 0;
    HostOutcome outcome = host_call(
        DosOp::WRITE, file->host_path,
        [&]() -> long {
            // Finding the position and cutting are one call, so a retry repeats both. At position
            // 100 a file of 300 bytes shrinks to 100; at position 500 it grows to 500, filled with
            // zeros.
            off_t position = lseek(file->fd, 0, SEEK_CUR);
            return position < 0 ? -1 : ftruncate(file->fd, position);
        },
        &value, &error, !file->no_int24);
    if (outcome == HostOutcome::FAILED) {
        return DOSERR_FAIL_ON_INT24;
    }
    return outcome == HostOutcome::ERROR ? dos_error_of(error, DOSERR_ACCESS_DENIED) : DOS_OK;
}

// Writes what an injected disk-full fault lets through, without faults.
uint16_t write_plain(int fd, const uint8_t* bytes, uint16_t count)
{
    // Calls the host directly, as going through host_call could meet the same fault again. Returns
    // how many bytes got through, which may be fewer than asked.
    uint16_t written = 0;
    while (written < count) {
        ssize_t n = ::write(fd, bytes + written, count - written);
        if (n <= 0) {
            break;
        }
        written = uint16_t(written + n);
    }
    return written;
}

} // namespace

// INT 21h AH=40h. A full disk gives a short write, not an error, as on DOS.
int dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done)
{
    *done = 0;
    if (handle == 1 || handle == 2) {
        dos_write_stdout(static_cast<const char*>(buffer), count);
        *done = count;
        return DOS_OK;
    }
    if (is_standard_handle(handle)) {
        return DOS_OK;
    }
    OpenFile* file = file_of(handle);
    if (!file) {
        return DOSERR_INVALID_HANDLE;
    }
    if (file->access == DOS_OPEN_READ) {
        return DOSERR_ACCESS_DENIED;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    drop_listed(); // the file's size and time change
    // True comes only when the stop falls on this write and is to leave it half done: of 7 bytes 3
    // reach the file, then stop_now throws. The test stands before the zero-length case, so
    // cutting a file counts as a disk change too.
    if (stop_point(true)) {
        write_plain(file->fd, bytes, uint16_t(count / 2));
        stop_now();
    }
    // The loop below would do nothing for a count of 0 and report success, leaving the file uncut.
    if (count == 0) {
        return cut_file(file);
    }
    while (*done < count) {
        long n = 0;
        int error = 0;
        HostOutcome outcome = host_call(
            DosOp::WRITE, file->host_path,
            [&]() -> long { return ::write(file->fd, bytes + *done, count - *done); }, &n, &error,
            !file->no_int24);
        if (outcome == HostOutcome::FAILED) {
            return DOSERR_FAIL_ON_INT24;
        }
        if (outcome == HostOutcome::IGNORED) {
            break;
        }
        if (outcome == HostOutcome::ERROR) {
            if (!is_no_room(error)) {
                return dos_error_of(error, DOSERR_ACCESS_DENIED);
            }
            // For an injected fault n holds its partial_bytes; for a real full disk host_call left
            // it 0, so nothing more is written. With count 100 and partial_bytes 30, done becomes
            // 30 and the call returns DOS_OK. The minimum keeps the write inside the caller's
            // buffer.
            uint16_t allowed = uint16_t(std::min<long>(n, count - *done));
            *done = uint16_t(*done + write_plain(file->fd, bytes + *done, allowed));
            break;
        }
        if (n == 0) {
            break;
        }
        *done = uint16_t(*done + n);
    }
    return DOS_OK;
}

// INT 21h AH=3Fh into far memory.
int dos_read_far(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done)
{
    // A range clear of the video window is read straight into memory. One that touches it is read
    // into a temporary buffer, then stored byte by byte through poke8.
    uint32_t n = far_count(buffer, count);
    uint32_t start = linear(buffer.seg, buffer.off);
    if (!touches_video_window(buffer, n)) {
        return dos_read(handle, memory + start, uint16_t(n), done);
    }
    std::vector<uint8_t> bytes(n);
    int error = dos_read(handle, bytes.data(), uint16_t(n), done);
    // Goes by done, not by n, so after a short read or an error just the bytes that arrived are
    // stored.
    for (uint32_t i = 0; i < *done; i++) {
        // The address is split into a segment and an offset below 16: 0xA1234 becomes A123:0004.
        // The range starts below 0xB0000 and is under 64K long, so the segment fits 16 bits.
        uint32_t at = start + i;
        poke8(uint16_t(at >> 4), uint16_t(at & 15), bytes[i]);
    }
    return error;
}

// INT 21h AH=40h from far memory.
int dos_write_far(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done)
{
    uint32_t n = far_count(buffer, count);
    uint32_t start = linear(buffer.seg, buffer.off);
    if (!touches_video_window(buffer, n)) {
        return dos_write(handle, memory + start, uint16_t(n), done);
    }
    // The mirror of dos_read_far: bytes of a range that touches the window are fetched through
    // peek8, all of them before the file is written.
    std::vector<uint8_t> bytes(n);
    for (uint32_t i = 0; i < n; i++) {
        uint32_t at = start + i;
        bytes[i] = peek8(uint16_t(at >> 4), uint16_t(at & 15));
    }
    return dos_write(handle, bytes.data(), uint16_t(n), done);
}

// INT 21h AH=42h
int dos_seek(uint16_t handle, int32_t offset, uint8_t origin, uint32_t* position)
{
    // Standard handles have no slot, so a seek on them fails as an invalid handle, while reading
    // or closing them succeeds.
    OpenFile* file = file_of(handle);
    if (!file) {
        return DOSERR_INVALID_HANDLE;
    }
    if (origin > DOS_SEEK_END) {
        return DOSERR_INVALID_FUNCTION;
    }
    // An offset of -1 means position 4294967295 from the start, but one byte back from the current
    // position or the end. A target before the start of the file makes lseek fail with EINVAL,
    // which comes back as DOSERR_INVALID_FUNCTION.
    int whence = origin == DOS_SEEK_SET ? SEEK_SET : origin == DOS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    // From the start the offset is an unsigned 32-bit position.
    off_t target = origin == DOS_SEEK_SET ? off_t(uint32_t(offset)) : off_t(offset);
    long value = 0;
    int error = 0;
    HostOutcome outcome = host_call(
        DosOp::SEEK, file->host_path, [&]() -> long { return lseek(file->fd, target, whence); },
        &value, &error, !file->no_int24);
    if (outcome == HostOutcome::FAILED) {
        return DOSERR_FAIL_ON_INT24;
    }
    if (outcome == HostOutcome::ERROR) {
        return dos_error_of(error, DOSERR_INVALID_HANDLE);
    }
    // An ignored error leaves value at 0, which would tell the program it is at the start. The
    // file is asked for its real position instead.
    if (outcome == HostOutcome::IGNORED) {
        value = lseek(file->fd, 0, SEEK_CUR);
    }
    *position = uint32_t(value);
    return DOS_OK;
}

// INT 21h AH=41h
int dos_delete(const char* path)
{
    ResolvedName resolved;
    if (int error = resolve_name(path, &resolved)) {
        return error;
    }
    DirEntry entry;
    if (resolved.name.empty() || has_wildcards(resolved.name) ||
        !find_entry(resolved.dir_host, resolved.name, &entry)) {
        return DOSERR_FILE_NOT_FOUND;
    }
    std::string host_path = host_child(resolved.dir_host, entry.host_name);
    // The host's unlink goes by the permissions of the directory, not of the file, so without this
    // test a read-only file could be deleted.
    if (entry.is_dir || host_read_only(host_path)) {
        return DOSERR_ACCESS_DENIED;
    }
    stop_point(false);
    drop_listed();
    long value = 0;
    int error = 0;
    HostOutcome outcome = host_call(
        DosOp::DELETE, host_path, [&]() -> long { return ::unlink(host_path.c_str()); }, &value,
        &error);
    if (outcome == HostOutcome::FAILED) {
        return DOSERR_FAIL_ON_INT24;
    }
    return outcome == HostOutcome::ERROR ? dos_error_of(error, DOSERR_FILE_NOT_FOUND) : DOS_OK;
}

namespace {

// Turns the outcome of a host call into a DOS error. IGNORED counts as success like DONE, so a
// caller that needs the call's result must deal with it first, as dos_get_attributes does.
int outcome_error(HostOutcome outcome, int error, int missing)
{
    if (outcome == HostOutcome::FAILED) {
        return DOSERR_FAIL_ON_INT24;
    }
    return outcome == HostOutcome::ERROR ? dos_error_of(error, missing) : DOS_OK;
}

} // namespace

// INT 21h AH=43h AL=00h
int dos_get_attributes(const char* path, uint8_t* attrib)
{
    ResolvedName resolved;
    if (int error = resolve_name(path, &resolved)) {
        return error;
    }
    if (resolved.name.empty() || has_wildcards(resolved.name)) {
        return DOSERR_FILE_NOT_FOUND;
    }
    DirEntry entry;
    // find_entry passes over a FIFO, a device or a dangling link. Going on with the name a new
    // file would get lets lstat still find such an entry, which is then reported as a system file.
    std::string name = find_entry(resolved.dir_host, resolved.name, &entry)
                           ? entry.host_name
                           : new_host_name(resolved.name);
    std::string host_path = host_child(resolved.dir_host, name);
    struct stat st;
    long value = 0;
    int error = 0;
    HostOutcome outcome = host_call(
        DosOp::FIND, host_path, [&]() -> long { return lstat(host_path.c_str(), &st); }, &value,
        &error);
    // After anything but DONE, st was not filled in and must not be read; an ignored error
    // therefore becomes "file not found".
    if (outcome != HostOutcome::DONE) {
        return outcome == HostOutcome::IGNORED
                   ? DOSERR_FILE_NOT_FOUND
                   : outcome_error(outcome, error, DOSERR_FILE_NOT_FOUND);
    }
    // lstat does not follow links, so a link to a directory or a file ends in the last branch, not
    // in the first two.
    if (S_ISDIR(st.st_mode)) {
        *attrib = DOS_ATTR_DIRECTORY;
    } else if (S_ISREG(st.st_mode)) {
        *attrib = DOS_ATTR_ARCHIVE | (host_read_only(host_path) ? DOS_ATTR_READONLY : 0);
    } else {
        *attrib = DOS_ATTR_SYSTEM;
    }
    return DOS_OK;
}

// INT 21h AH=68h
int dos_commit(uint16_t handle)
{
    if (is_standard_handle(handle)) {
        return DOS_OK;
    }
    OpenFile* file = file_of(handle);
    if (!file) {
        return DOSERR_INVALID_HANDLE;
    }
    // fsync waits until the host has passed the file's data on to the device, so an error held
    // back from earlier writes can first show up here.
    long value = 0;
    int error = 0;
    HostOutcome outcome = host_call(
        DosOp::COMMIT, file->host_path, [&]() -> long { return fsync(file->fd); }, &value, &error,
        !file->no_int24);
    return outcome_error(outcome, error, DOSERR_ACCESS_DENIED);
}

// Finds the host path of an existing file without opening it, for a DOS path with no wildcards. A
// directory is refused, and host_path is set only on success. For a link to a regular file it is
// the link's own path.
int existing_host_file(const char* path, std::string* host_path)
{
    ResolvedName resolved;
    if (int error = resolve_name(path, &resolved)) {
        return error;
    }
    DirEntry entry;
    if (resolved.name.empty() || has_wildcards(resolved.name) ||
        !find_entry(resolved.dir_host, resolved.name, &entry)) {
        return DOSERR_FILE_NOT_FOUND;
    }
    if (entry.is_dir) {
        return DOSERR_ACCESS_DENIED;
    }
    *host_path = host_child(resolved.dir_host, entry.host_name);
    return DOS_OK;
}
