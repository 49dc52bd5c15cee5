// Placeholder until the real code of dos.h lands; delete it then.
#include "platform/dos.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Gives the DOS service calls empty bodies that touch no file, drive or vector. Those with a
// result return its value-initialised form: zero for numbers, false, an empty string or a null
// handler. Arguments are ignored, so nothing is passed from one call to the next.
uint16_t dos_version()
{
    return {};
}
int dos_select_drive(int drive)
{
    return {};
}
int dos_current_drive()
{
    return {};
}
int dos_chdir(const char* path)
{
    return {};
}
int dos_getcwd(int drive, char* out)
{
    return {};
}
// The handle is not written although the result is zero, so the caller's variable keeps its old
// value.
int dos_open(const char* path, uint8_t access, uint16_t* handle)
{
    return {};
}
int dos_create(const char* path, uint8_t attrib, uint16_t* handle)
{
    return {};
}
int dos_close(uint16_t handle)
{
    return {};
}
// Neither the buffer nor the count in done is filled; a caller that reads done sees what it put
// there itself.
int dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t* done)
{
    return {};
}
int dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done)
{
    return {};
}
int dos_read_far(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done)
{
    return {};
}
int dos_write_far(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done)
{
    return {};
}
int dos_seek(uint16_t handle, int32_t offset, uint8_t origin, uint32_t* position)
{
    return {};
}
int dos_delete(const char* path)
{
    return {};
}
int dos_find_first(const char* pattern, uint8_t attrib, DosFindData* dta)
{
    return {};
}
int dos_find_next(DosFindData* dta)
{
    return {};
}
// Null even after dos_set_vector, since no table is kept; a caller must test the handler before
// calling it.
InterruptHandler dos_get_vector(uint8_t number)
{
    return {};
}
void dos_set_vector(uint8_t number, InterruptHandler handler) {}
void dos_printf(const char* format, ...) {}
void dos_write_stdout(const char* text, size_t length) {}
[[noreturn]] void dos_exit(int code)
{
    // A [[noreturn]] function must not come back, so it aborts; the exit code is dropped.
    std::abort();
}
void dos_init_host_drives() {}
void dos_set_drives(const std::vector<DriveEntry>& drives) {}
bool dos_set_current_host_dir(const std::string& host_dir)
{
    return {};
}
std::string dos_path_of_host(const std::string& host_path)
{
    return {};
}
std::string dos_host_path_of(const char* dos_path)
{
    return {};
}
void dos_reset() {}
void dos_inject_fault(const DosFault& fault) {}
void dos_clear_faults() {}
