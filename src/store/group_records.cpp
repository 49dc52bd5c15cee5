// Reading, writing, appending and deleting the records of the open group.
#include "platform/dos.h"
#include "platform/ending.h"
#include "store/detail/group_file.h"
#include "store/group_store.h"
#include "textui/messages.h"
#include <cstdio>
#include <cstring>
#include <vector>

uint32_t record_offset(int n)
{
    return GROUP_HEADER_SIZE + uint32_t(n) * group.record_size;
}

// A move answered with Ignore leaves the pointer where it was: only a move
// that lands where it was asked to counts.
static bool seek_to(uint32_t offset)
{
    uint32_t position = 0;
    return dos_seek(group.handle, int32_t(offset), DOS_SEEK_SET, &position) == DOS_OK &&
           position == offset;
}

bool seek_record(int n)
{
    return n >= 0 && seek_to(record_offset(n));
}

int64_t group_file_length()
{
    uint32_t here, end, back;
    if (dos_seek(group.handle, 0, DOS_SEEK_CUR, &here) != DOS_OK ||
        dos_seek(group.handle, 0, DOS_SEEK_END, &end) != DOS_OK ||
        dos_seek(group.handle, int32_t(here), DOS_SEEK_SET, &back) != DOS_OK || back != here) {
        return -1;
    }
    return end;
}

bool write_group_header()
{
    uint16_t done = 0;
    if (!seek_to(0)) {
        return false;
    }
    int error = dos_write(group.handle, &group.header, GROUP_HEADER_SIZE, &done);
    if (error != DOS_OK || done != GROUP_HEADER_SIZE) {
        return false;
    }
    group.file_header = group.header;
    return true;
}

// A cut answered with Ignore leaves the file as it was, so the length is
// asked afterwards. A file shorter than n records is not made longer.
bool cut_records(int n)
{
    int64_t length = group_file_length();
    if (length >= 0 && length <= int64_t(record_offset(n))) {
        return length == int64_t(record_offset(n));
    }
    if (!seek_record(n)) {
        return false;
    }
    uint16_t done;
    // A zero-length write ends the file here.
    return dos_write(group.handle, &group.header, 0, &done) == DOS_OK &&
           group_file_length() == int64_t(record_offset(n));
}

static bool in_range(int n)
{
    return n >= 0 && n < group.header.miv_count;
}

bool write_record(int n)
{
    if (!seek_record(n)) {
        return false;
    }
    uint16_t done = 0;
    int error = dos_write(group.handle, &current_header, MIV_HEADER_SIZE, &done);
    if (error != DOS_OK || done != MIV_HEADER_SIZE) {
        return false;
    }
    uint16_t pixels = uint16_t(group.pixel_bytes);
    error = dos_write_far(group.handle, FarPtr{pixel_block_seg, 0}, pixels, &done);
    return error == DOS_OK && done == pixels;
}

// The new record is counted only once the file ends with it, one record
// longer than its counted records; otherwise the file goes back to them.
// Whatever lay behind the counted records (the stray tail of an append that
// was broken off) is written over and cut away. Broken off at any moment,
// the append leaves the counted records as they were, and at most part of
// the new one as a stray tail behind them.
static bool appended()
{
    GroupHeader& h = group.header;
    if (h.miv_count >= MAX_MIVS || !write_record(h.miv_count) || !cut_records(h.miv_count + 1)) {
        return false;
    }
    h.miv_count++;
    if (write_group_header()) {
        return true;
    }
    h.miv_count--;
    write_group_header();
    return false;
}

static bool append_record()
{
    ChangeStart start = begin_change(false);
    if (start != ChangeStart::GO) {
        if (start == ChangeStart::FAILED) {
            message_box("Can't update group");
        }
        return false;
    }
    uint16_t before = group.header.miv_count;
    hold_ending();
    bool ok = appended();
    if (!ok) {
        cut_records(group.header.miv_count);
    }
    release_ending();
    // The list stays the file's first records.
    RecordList& listed = group.listed;
    if (ok && listed_here() && listed.count == before) {
        listed.records[listed.count++] = current_header;
    }
    end_change();
    if (!ok) {
        message_box("Can't update group");
    }
    return ok;
}

bool put_record(int n)
{
    if (n == -1) {
        return append_record();
    }
    // A record in place: what was written is not checked.
    if (in_range(n)) {
        write_record(n);
    }
    return in_range(n);
}

bool append_miv(const char* pic_name, const char* disk_name)
{
    memset(current_header.pic_name, 0, sizeof current_header.pic_name);
    memset(current_header.disk_name, 0, sizeof current_header.disk_name);
    memset(current_header.reserved, 0, sizeof current_header.reserved);
    snprintf(current_header.pic_name, sizeof current_header.pic_name, "%s", pic_name);
    snprintf(current_header.disk_name, sizeof current_header.disk_name, "%s", disk_name);
    return put_record(-1);
}

bool get_record(int n)
{
    if (!get_miv_header(n)) {
        return false;
    }
    uint16_t done = 0;
    uint16_t pixels = uint16_t(group.pixel_bytes);
    int error = dos_read_far(group.handle, FarPtr{pixel_block_seg, 0}, pixels, &done);
    return error == DOS_OK && done == pixels;
}

bool get_miv_header(int n)
{
    if (!in_range(n) || !seek_record(n)) {
        return false;
    }
    uint16_t done = 0;
    int error = dos_read(group.handle, &current_header, MIV_HEADER_SIZE, &done);
    return error == DOS_OK && done >= 1;
}

// The later records move down one place: the file is written anew without
// record n, and is either as it was or without it, whatever happens (in
// place, where it must be: see rewrite_records). False (and the file as it
// was) when a record cannot be read whole or the new file not written.
bool delete_record(int n)
{
    if (begin_change(true) != ChangeStart::GO) {
        return false;
    }
    bool ok = in_range(n) && remove_record(n);
    end_change();
    return ok;
}
