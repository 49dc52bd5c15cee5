// The headless machine the fuzz targets run on: a temporary directory as
// drive C:, the text screen up, every message box and question answered at
// once, the input buffer and the PixelBlock allocated. Set up once per
// process; each input then only replaces the files it uses.
#pragma once
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "readers/input_buffer.h"
#include "store/group_store.h"
#include "support/machine.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline std::filesystem::path& root()
{
    static std::filesystem::path dir;
    return dir;
}

// What must be the same after every input: nothing of the far heap kept,
// no window left open, no file handle left behind.
struct Baseline {
    uint32_t far_left;
    int windows;
    uint16_t first_free_handle;
};

inline Baseline& baseline()
{
    static Baseline b;
    return b;
}

inline void write_file(const std::string& name, const uint8_t* data, size_t size)
{
    std::ofstream out(root() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline uint64_t file_length(const std::string& name)
{
    return std::filesystem::file_size(root() / name);
}

inline std::string read_file(const std::string& name)
{
    std::ifstream in(root() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lowest free DOS handle: it moves up when a handle was left open.
inline uint16_t free_handle()
{
    std::string probe = (root() / "probe").string();
    if (!std::filesystem::exists(probe)) {
        std::ofstream(probe).put('x');
    }
    uint16_t handle = 0;
    if (dos_open("C:\\PROBE", DOS_OPEN_READ, &handle) != DOS_OK) {
        abort();
    }
    dos_close(handle);
    return handle;
}

[[noreturn]] inline void fail(const char* what)
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}

inline void set_up()
{
    root() = make_temp_drive("vimbral-fuzz");
    if (root().empty()) {
        abort();
    }
    atexit([] {
        std::error_code error;
        std::filesystem::remove_all(root(), error);
    });
    start_headless_machine(root(), "FUZZDISK");
    // A message box waits for one key, a question for a choice: ESC ends both.
    headless_on_wait([] { headless_key(KEY_ESC); });
    restore_text_mode();
    init_text_screen();
    screen_ready = true;
    if (!alloc_input_buffer() || !alloc_pixel_block()) {
        abort();
    }
    strcpy(group_path, "C:");
    baseline() = Baseline{far_core_left(), window_depth(), free_handle()};
}

// After each input: the machine is as it was, and what it printed is dropped.
inline void check_clean()
{
    headless_take_stdout();
    if (far_core_left() != baseline().far_left) {
        fail("far memory was not given back");
    }
    if (window_depth() != baseline().windows) {
        fail("a window was left open");
    }
    if (!text_screen.text_mode_active) {
        fail("the text mode was not restored");
    }
    if (free_handle() != baseline().first_free_handle) {
        fail("a file handle was left open");
    }
}

} // namespace fuzz
