// A new group file: the type names, the settings dialog's defaults and the
// file made with its header.
#include "platform/dos.h"
#include "platform/ending.h"
#include "store/group_store.h"
#include <cstring>

const char* group_type_name(uint8_t type)
{
    static const char* const NAMES[] = {"gray", "color", "dithered"};
    return type <= GROUP_DITHERED ? NAMES[type] : "";
}

GroupHeader new_group_header()
{
    GroupHeader h{};
    memcpy(h.magic, "KWZVL", 6);
    h.group_type = GROUP_GRAY;
    h.display_mode = 0;
    h.miv_width = 72;
    h.miv_height = 54;
    h.x_displacement = 3;
    h.y_displacement = 3;
    memset(h.box_color, 128, sizeof h.box_color);
    return h;
}

// A failed write leaves no broken group behind: the new file is removed
// again. An existing file that is emptied for it is locked meanwhile, so
// another program that has it open never changes it half way.
GroupCreation create_group_file(const char* path, const GroupHeader& header)
{
    uint16_t held = 0;
    bool holding = dos_open(path, DOS_OPEN_READWRITE, &held) == DOS_OK;          // AH=3Dh
    if (holding && dos_lock(held, 0, DOS_WHOLE_FILE) == DOSERR_LOCK_VIOLATION) { // AH=5Ch
        dos_close(held);
        return GROUP_BUSY;
    }
    uint16_t handle;
    if (dos_create(path, DOS_ATTR_ARCHIVE, &handle) != DOS_OK) { // AH=3Ch
        if (holding) {
            dos_close(held);
        }
        return GROUP_NOT_CREATED;
    }
    hold_ending(); // a request to end waits until the header is whole
    uint16_t done = 0;
    bool ok =
        dos_write(handle, &header, GROUP_HEADER_SIZE, &done) == DOS_OK && done == GROUP_HEADER_SIZE;
    dos_close(handle);
    if (!ok) {
        dos_delete(path);
    }
    release_ending();
    if (holding) {
        dos_close(held);
    }
    return ok ? GROUP_CREATED : GROUP_NOT_WRITTEN;
}
