// The setup file: the seven option bytes, in file order, and nothing else.
#include "setup/setup_options.h"
#include "platform/dos.h"
#include "textui/messages.h"
#include <cstdio>

SetupOptions setup;
char program_dir[PATH_MAX_DOS + 1];

namespace {

constexpr SetupOptions DEFAULT_SETUP{1, 1, 1, 2, 1, 1, 1};

void setup_file_path(char* out, size_t size)
{
    snprintf(out, size, "%s\\setup.vl", program_dir);
}

uint8_t* option_bytes()
{
    return reinterpret_cast<uint8_t*>(&setup);
}

} // namespace

void load_setup()
{
    char path[PATH_MAX_DOS + 16];
    setup_file_path(path, sizeof path);
    uint16_t handle = 0;
    if (dos_open(path, DOS_OPEN_READWRITE, &handle) != DOS_OK) {
        setup = DEFAULT_SETUP;
    } else {
        // A short file leaves the options it has no byte for as they were.
        for (int i = 0; i < int(sizeof(SetupOptions)); ++i) {
            uint16_t done = 0;
            dos_read(handle, option_bytes() + i, 1, &done);
        }
        dos_close(handle);
    }
    apply_mode_options();
}

void save_setup()
{
    char path[PATH_MAX_DOS + 16];
    setup_file_path(path, sizeof path);
    uint16_t handle = 0;
    // Opened, not created, when it is there: a longer file keeps its tail.
    if (dos_open(path, DOS_OPEN_READWRITE, &handle) != DOS_OK &&
        dos_create(path, DOS_ATTR_ARCHIVE, &handle) != DOS_OK) {
        message_box("Can't write setup file");
        return;
    }
    // A full disk or a failed write would leave a short file that a later
    // start reads as "No" options: say so rather than pass it over.
    bool written = true;
    for (int i = 0; written && i < int(sizeof(SetupOptions)); ++i) {
        uint16_t done = 0;
        written = dos_write(handle, option_bytes() + i, 1, &done) == DOS_OK && done == 1;
    }
    dos_close(handle);
    if (!written) {
        message_box("Can't write setup file");
    }
}
