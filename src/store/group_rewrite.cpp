// Writing the open group's records anew in a file beside the group file,
// which then takes the group file's place in one step. Killed at any moment,
// the program leaves the group file as it was or as it becomes, never part
// of each (a half-written new file is only ever the file beside it). Where
// that cannot be, the records are moved in place (group_in_place.cpp).
#include "platform/dos.h"
#include "platform/ending.h"
#include "store/detail/group_file.h"
#include "store/detail/group_in_place.h"
#include "store/group_store.h"
#include <vector>

namespace {

enum class Written { DONE, FAILED, NO_ROOM };

// A write that came back short: the disk is full.
Written write_all(uint16_t handle, const void* bytes, uint16_t count)
{
    uint16_t done = 0;
    if (dos_write(handle, bytes, count, &done) != DOS_OK) {
        return Written::FAILED;
    }
    return done == count ? Written::DONE : Written::NO_ROOM;
}

Written write_all_far(uint16_t handle, FarPtr bytes, uint16_t count)
{
    uint16_t done = 0;
    if (dos_write_far(handle, bytes, count, &done) != DOS_OK) {
        return Written::FAILED;
    }
    return done == count ? Written::DONE : Written::NO_ROOM;
}

// Record n of the group file copied to the end of the new file.
Written copy_record(uint16_t to, int n, uint16_t block_seg)
{
    if (block_seg != 0) {
        if (!get_raw_record(n, block_seg)) {
            return Written::FAILED;
        }
        return write_all_far(to, FarPtr{block_seg, 0}, group.record_size);
    }
    if (!get_record(n)) {
        return Written::FAILED;
    }
    Written w = write_all(to, &current_header, MIV_HEADER_SIZE);
    return w != Written::DONE
               ? w
               : write_all_far(to, FarPtr{pixel_block_seg, 0}, uint16_t(group.pixel_bytes));
}

// The header of the new file. A rewrite that changes the count (a deletion)
// writes the store's header, as a deletion always did; one that keeps it (a
// move, which never wrote the header) keeps the file's header bytes.
GroupHeader new_header(int count)
{
    GroupHeader header = count == group.header.miv_count ? group.file_header : group.header;
    header.miv_count = uint16_t(count);
    return header;
}

// The whole new file, on disk and exactly as long as its records.
Written write_new_file(uint16_t to, const GroupHeader& header, const int16_t* order, int count,
                       uint16_t block_seg)
{
    Written w = write_all(to, &header, GROUP_HEADER_SIZE);
    for (int k = 0; k < count && w == Written::DONE; k++) {
        w = copy_record(to, order[k], block_seg);
    }
    if (w != Written::DONE) {
        return w;
    }
    uint32_t length = 0;
    bool whole = dos_commit(to) == DOS_OK && // INT 21h AH=68h
                 dos_seek(to, 0, DOS_SEEK_END, &length) == DOS_OK &&
                 length == GROUP_HEADER_SIZE + uint32_t(count) * group.record_size;
    return whole ? Written::DONE : Written::FAILED;
}

Written replace_group_file(const int16_t* order, int count, uint16_t block_seg)
{
    char group_file[PATH_MAX_DOS + 1];
    uint16_t handle;
    if (count < 0 || count > MAX_MIVS || !group_file_path(group_file) ||
        dos_create_beside(group_file, "GR$", &handle) != DOS_OK) {
        return Written::FAILED;
    }
    GroupHeader header = new_header(count);
    Written w = write_new_file(handle, header, order, count, block_seg);
    if (w != Written::DONE || dos_replace_with(handle, group_file) != DOS_OK) {
        dos_discard(handle); // gives back the room it took
        return w == Written::NO_ROOM ? Written::NO_ROOM : Written::FAILED;
    }
    // The new file is the group file now; its handle, locked, is the store's.
    dos_close(group.handle);
    group.handle = handle;
    group.header.miv_count = uint16_t(count);
    group.file_header = header;
    return Written::DONE;
}

// A new file would leave the group's other names (hard links) on the old one.
bool has_other_names()
{
    return dos_link_count(group.handle) > 1;
}

} // namespace

bool remove_record(int n)
{
    int count = group.header.miv_count - 1;
    std::vector<int16_t> order(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        order[size_t(i)] = int16_t(i < n ? i : i + 1);
    }
    hold_ending();
    Written w = has_other_names() ? Written::NO_ROOM : replace_group_file(order.data(), count, 0);
    bool ok = w == Written::DONE || (w == Written::NO_ROOM && delete_in_place(n));
    release_ending();
    relist_records();
    return ok;
}

bool reorder_records(const int16_t* order, int count, uint16_t block_seg)
{
    hold_ending();
    Written w = has_other_names() ? Written::NO_ROOM : replace_group_file(order, count, block_seg);
    bool ok =
        w == Written::DONE || (w == Written::NO_ROOM && reorder_in_place(order, count, block_seg));
    release_ending();
    relist_records();
    return ok;
}

bool rewrite_records(const int16_t* order, int count, uint16_t block_seg)
{
    if (begin_change(true) != ChangeStart::GO) {
        return false;
    }
    int all = group.header.miv_count;
    bool fits = count >= 0 && count <= all;
    std::vector<int16_t> full(order, order + (fits ? count : 0));
    for (int k = count; fits && k < all; k++) {
        full.push_back(int16_t(k));
    }
    bool ok = fits && reorder_records(full.data(), all, block_seg);
    end_change();
    return ok;
}
