// The settings of the open group written into its file's header, in place,
// so that every name of the file (a link, a hard link) sees them.
#include "platform/dos.h"
#include "platform/ending.h"
#include "store/detail/group_file.h"
#include "store/group_store.h"
#include <cstring>

namespace {

// What the settings dialog may change of a group that has records.
void take_settings(GroupHeader& to, const GroupHeader& from)
{
    to.display_mode = from.display_mode;
    to.x_displacement = from.x_displacement;
    to.y_displacement = from.y_displacement;
    memcpy(to.text_color, from.text_color, sizeof to.text_color);
    memcpy(to.box_color, from.box_color, sizeof to.box_color);
}

bool write_header_bytes(const GroupHeader& header)
{
    uint32_t position = 0;
    uint16_t done = 0;
    return dos_seek(group.handle, 0, DOS_SEEK_SET, &position) == DOS_OK && position == 0 &&
           dos_write(group.handle, &header, GROUP_HEADER_SIZE, &done) == DOS_OK &&
           done == GROUP_HEADER_SIZE;
}

} // namespace

bool write_group_settings(const GroupHeader& edited)
{
    GroupHeader before = group.header;
    if (begin_change(false) != ChangeStart::GO) {
        return false;
    }
    GroupHeader now = group.header;
    now.miv_count = before.miv_count;
    if (memcmp(&now, &before, sizeof now) != 0) {
        end_change();
        refuse_changed(); // the dialog showed settings that are no longer the file's
        return false;
    }
    GroupHeader written = group.file_header;
    take_settings(written, edited);
    hold_ending(); // a request to end waits until the header is whole
    bool ok = write_header_bytes(written);
    if (ok) {
        take_settings(group.header, edited);
        group.file_header = written;
    } else {
        write_header_bytes(group.file_header); // the header back as it was
    }
    release_ending();
    end_change();
    return ok;
}
