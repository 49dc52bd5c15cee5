// Helpers shared by the store's operations on the open group's file.
#pragma once
#include "platform/dos.h"
#include "store/group_store.h"
#include <cstdint>

// Byte offset of record n (32-bit arithmetic).
uint32_t record_offset(int n);
// Present length of the group file (move to the end and back), or -1.
int64_t group_file_length();
// Header and pixels of record n from current_header and the PixelBlock.
bool write_record(int n);
// The group file's path: "%s\%s.grp" of the group path and the open group's
// name; false when it is longer than a DOS path.
bool group_file_path(char* path);
// A header no program writes is refused where it would overflow the
// PixelBlock or the MIV list.
bool usable_header(const GroupHeader& h);
// The sizes and colours the store keeps beside the header copy.
void derive_sizes();
// A count beyond the whole records the file holds is lowered to them, in
// the header copy only; false when the file's length cannot be had.
bool fit_count();

// A change of the group file, made between begin_change and end_change.
enum class ChangeStart { GO, REFUSED, FAILED };
// Takes the lock, follows a file another program put in the group file's
// place, and takes the header as the file holds it. With needs_places, the
// records listed (group.listed, when of this group) must still be the file's first
// records. A refusal has been shown to the user.
ChangeStart begin_change(bool needs_places);
void end_change();
// Tells the user that another program changed the group since it was read,
// and marks the change refused.
void refuse_changed();
// Whether group.listed is a listing of the open group.
bool listed_here();
// group.listed read again from the file, for a change just made (the lock
// is held).
void relist_records();
// Under a change: record n taken out, the later ones one place down.
bool remove_record(int n);
// Under a change: all `count` records of the file in the order given.
bool reorder_records(const int16_t* order, int count, uint16_t block_seg);
