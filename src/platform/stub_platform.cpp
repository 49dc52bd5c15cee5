// Placeholders until the real platform code lands; each goes as it is built.
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "platform/dos.h"

// Defines the DOS, BIOS and VESA calls with bodies that do no work, next to one real object, the
// global video adapter. Results are value-initialised, and buffers or pointers handed in for
// output stay as the caller left them. Settings passed in are not kept, so a later query does not
// reflect an earlier call.
uint16_t dos_version() { return {}; }
int dos_select_drive(int drive) { return {}; }
int dos_current_drive() { return {}; }
int dos_chdir(const char* path) { return {}; }
int dos_getcwd(int drive, char* out) { return {}; }
int dos_open(const char* path, uint8_t access, uint16_t* handle) { return {}; }
int dos_create(const char* path, uint8_t attrib, uint16_t* handle) { return {}; }
int dos_close(uint16_t handle) { return {}; }
int dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t* done) { return {}; }
int dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done) { return {}; }
int dos_read_far(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done) { return {}; }
int dos_write_far(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done) { return {}; }
int dos_seek(uint16_t handle, int32_t offset, uint8_t origin, uint32_t* position) { return {}; }
int dos_delete(const char* path) { return {}; }
int dos_find_first(const char* pattern, uint8_t attrib, DosFindData* dta) { return {}; }
int dos_find_next(DosFindData* dta) { return {}; }
InterruptHandler dos_get_vector(uint8_t number) { return {}; }
void dos_set_vector(uint8_t number, InterruptHandler handler) {}
void dos_printf(const char* format, ...) {}
void dos_write_stdout(const char* text, size_t length) {}
// Ends the process by abort whatever the code, because returning from a [[noreturn]] function is
// undefined.
[[noreturn]] void dos_exit(int code) { std::abort(); }
void dos_init_host_drives() {}
void dos_set_drives(const std::vector<DriveEntry>& drives) {}
bool dos_set_current_host_dir(const std::string& host_dir) { return {}; }
std::string dos_path_of_host(const std::string& host_path) { return {}; }
std::string dos_host_path_of(const char* dos_path) { return {}; }
void dos_reset() {}
void dos_inject_fault(const DosFault& fault) {}
void dos_clear_faults() {}




#include "platform/video.h"

void bios_set_mode(uint8_t mode) {}
void bios_set_cursor_shape(uint16_t cx) {}
void bios_set_cursor_pos(uint8_t row, uint8_t col) {}
void bios_get_state(uint8_t* buffer64) {}
void bios_set_dac_block(uint16_t first, uint16_t count, const uint8_t* table) {}
void bios_teletype(char c) {}
// The 256-byte buffer is not filled, so it must not be read as an answer.
uint16_t vesa_get_info(uint8_t* buffer256) { return {}; }
uint16_t vesa_get_mode_info(uint16_t mode, uint8_t* buffer256) { return {}; }
uint16_t vesa_set_mode(uint16_t mode) { return {}; }
uint16_t vesa_set_window(uint8_t window, uint16_t position) { return {}; }
// The configuration is dropped; video_config goes on returning its own default object.
void video_configure(const VideoConfig& config) {}
// The object is static because a reference is returned and must stay valid after the call.
// remove_cvref_t strips the const and the reference to leave the plain VideoConfig, which is built
// on the first call.
const VideoConfig& video_config() { static std::remove_cvref_t<const VideoConfig&> v{}; return v; }
bool text_screen_in_use() { return {}; }
// The memory code's peek and poke use this object for the A000h window: its window positions,
// granularity and vram.
VideoAdapter video{};
