// The setup file: the seven option bytes, in file order, and nothing else.
#include "setup/setup_options.h"
#include "platform/dos.h"
#include "platform/ending.h"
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

// The file is locked while it is read or written, so that two programs
// never mix their bytes in it; one that keeps it locked too long is waited
// for no more when reading (the bytes are read anyway).
void load_setup()
{
    char path[PATH_MAX_DOS + 16];
    setup_file_path(path, sizeof path);
    uint16_t handle = 0;
    if (dos_open(path, DOS_OPEN_READWRITE, &handle) != DOS_OK) {
        setup = DEFAULT_SETUP;
    } else {
        dos_lock(handle, 0, DOS_WHOLE_FILE); // INT 21h AH=5Ch
        // A short file leaves the options it has no byte for as they were.
        for (int i = 0; i < int(sizeof(SetupOptions)); ++i) {
            uint16_t done = 0;
            dos_read(handle, option_bytes() + i, 1, &done);
        }
        dos_close(handle); // the lock goes with the handle
    }
    apply_mode_options();
}

// The seven bytes are written whole, in place: a file reached through a link
// (symbolic or hard) is changed through it and stays linked. The options are
// this program's as the user set them, so they replace whatever another
// program saved before.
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
    int locked = dos_lock(handle, 0, DOS_WHOLE_FILE); // INT 21h AH=5Ch
    if (locked != DOS_OK && locked != DOSERR_INVALID_FUNCTION) {
        dos_close(handle);
        message_box(locked == DOSERR_LOCK_VIOLATION ? "Another program is writing the setup file"
                                                    : "Can't write setup file");
        return;
    }
    // A full disk or a failed write would leave a short file that a later
    // start reads as "No" options: say so rather than pass it over.
    hold_ending(); // a request to end waits until the seven bytes are there
    bool written = true;
    for (int i = 0; written && i < int(sizeof(SetupOptions)); ++i) {
        uint16_t done = 0;
        written = dos_write(handle, option_bytes() + i, 1, &done) == DOS_OK && done == 1;
    }
    dos_close(handle);
    release_ending();
    if (!written) {
        message_box("Can't write setup file");
    }
}
