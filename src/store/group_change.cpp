// Changes of the group file between programs: each is made under the file's
// lock, so no two interleave, and from the header and records as the file
// holds them then, so none undoes what another program did since this one
// read the group.
#include "platform/dos.h"
#include "store/detail/group_file.h"
#include "store/group_store.h"
#include "textui/messages.h"
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

bool refused = false;

// Another program that keeps putting new files in the group's place can win
// the lock of each new one first: after this many the group counts as busy.
constexpr int FOLLOW_TRIES = 20;

enum class Lock { TAKEN, BUSY, FAILED };

// The lock of the file the group's name names now. Another program may have
// put a new file in its place (a deletion or a move writes the group anew):
// the store then goes on with that one.
Lock take_lock()
{
    char path[PATH_MAX_DOS + 1];
    if (!group_file_path(path)) {
        return Lock::FAILED;
    }
    for (int tries = 0; tries < FOLLOW_TRIES; tries++) {
        int error = dos_lock(group.handle, 0, DOS_WHOLE_FILE); // INT 21h AH=5Ch
        if (error == DOSERR_LOCK_VIOLATION) {
            return Lock::BUSY;
        }
        // A file system without locks: the change goes on without one.
        if (error != DOS_OK && error != DOSERR_INVALID_FUNCTION) {
            return Lock::FAILED;
        }
        if (dos_handle_names(group.handle, path)) {
            return Lock::TAKEN;
        }
        uint16_t handle;
        if (dos_open(path, DOS_OPEN_READWRITE, &handle) != DOS_OK) {
            return Lock::FAILED;
        }
        dos_close(group.handle); // its lock goes with it
        group.handle = handle;
    }
    return Lock::BUSY;
}

bool read_file_header(GroupHeader* header)
{
    uint32_t position = 0;
    uint16_t done = 0;
    return dos_seek(group.handle, 0, DOS_SEEK_SET, &position) == DOS_OK && position == 0 &&
           dos_read(group.handle, header, GROUP_HEADER_SIZE, &done) == DOS_OK &&
           done == GROUP_HEADER_SIZE;
}

// Magic, type and MIV size: what the records' layout follows from.
bool same_layout(const GroupHeader& a, const GroupHeader& b)
{
    return memcmp(a.magic, b.magic, sizeof a.magic) == 0 && a.group_type == b.group_type &&
           a.miv_width == b.miv_width && a.miv_height == b.miv_height;
}

bool same_but_count(GroupHeader a, GroupHeader b)
{
    a.miv_count = b.miv_count;
    return memcmp(&a, &b, sizeof a) == 0;
}

enum class Header { TAKEN, OTHER_GROUP, UNREADABLE };

// The header as the file holds it now becomes the store's: its count, and
// its settings when another program changed them (the display mode fitted
// again). A file of another layout (a new group under the same name) is
// taken only when `relayout` allows it.
Header take_header(const GroupHeader& now, bool relayout)
{
    if (memcmp(&now, &group.file_header, sizeof now) == 0) {
        return Header::TAKEN; // as this program left it
    }
    if (!usable_header(now) || (!relayout && !same_layout(now, group.header))) {
        return Header::OTHER_GROUP;
    }
    if (!same_but_count(now, group.file_header) || !same_layout(now, group.header)) {
        group.header = now;
        derive_sizes();
        fit_display_mode();
    }
    group.header.miv_count = now.miv_count;
    group.file_header = now;
    return fit_count() ? Header::TAKEN : Header::UNREADABLE;
}

enum class Places { KEPT, MOVED, UNREADABLE };

// Whether the records listed are still the file's first ones, in their
// places.
Places listed_places()
{
    const RecordList& listed = group.listed;
    if (listed.count > group.header.miv_count) {
        return Places::MOVED;
    }
    for (int i = 0; i < listed.count; i++) {
        if (!get_miv_header(i)) {
            return Places::UNREADABLE;
        }
        if (memcmp(&current_header, &listed.records[i], sizeof current_header) != 0) {
            return Places::MOVED;
        }
    }
    return Places::KEPT;
}

void refuse_with(const char* format)
{
    char message[80];
    snprintf(message, sizeof message, format, open_group_name);
    message_box(message);
    refused = true;
}

void read_records()
{
    RecordList& listed = group.listed;
    int count = group.header.miv_count;
    for (int i = 0; i < count; i++) {
        if (!get_miv_header(i)) {
            current_header = MivHeader{};
        }
        listed.records[i] = current_header;
    }
    listed.count = uint16_t(count);
    snprintf(listed.group_name, sizeof listed.group_name, "%s", open_group_name);
}

} // namespace

ChangeStart begin_change(bool needs_places)
{
    refused = false;
    if (!group.is_open) {
        return ChangeStart::FAILED;
    }
    Lock lock = take_lock();
    if (lock == Lock::BUSY) {
        refuse_with("Another program is changing group %s");
        return ChangeStart::REFUSED;
    }
    GroupHeader now;
    Header header = lock == Lock::TAKEN && read_file_header(&now) ? take_header(now, false)
                                                                  : Header::UNREADABLE;
    Places places =
        header == Header::TAKEN && needs_places && listed_here() ? listed_places() : Places::KEPT;
    if (header == Header::UNREADABLE || places == Places::UNREADABLE) {
        end_change();
        return ChangeStart::FAILED;
    }
    if (header == Header::OTHER_GROUP || places == Places::MOVED) {
        end_change();
        refuse_changed();
        return ChangeStart::REFUSED;
    }
    return ChangeStart::GO;
}

void end_change()
{
    dos_unlock(group.handle, 0, DOS_WHOLE_FILE); // INT 21h AH=5Ch AL=01h
}

bool listed_here()
{
    return group.listed.group_name[0] != 0 &&
           strcasecmp(group.listed.group_name, open_group_name) == 0;
}

void relist_records()
{
    if (listed_here()) {
        read_records();
    }
}

void refuse_changed()
{
    refuse_with("Group %s was changed by another program");
}

bool change_refused()
{
    return refused;
}

// Busy elsewhere for long, the group is still read: what is shown is then
// at worst out of date, and a change made from it is refused.
bool read_group_list(bool* in_place)
{
    *in_place = false;
    if (!group.is_open) {
        return false;
    }
    Lock lock = take_lock();
    GroupHeader now;
    bool ok =
        lock != Lock::FAILED && read_file_header(&now) && take_header(now, true) == Header::TAKEN;
    if (ok) {
        *in_place = listed_here() && listed_places() == Places::KEPT;
        read_records();
    }
    if (lock == Lock::TAKEN) {
        end_change();
    }
    return ok;
}
