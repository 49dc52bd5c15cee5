// Whole records, byte for byte, between the group file and a far block.
#include "platform/dos.h"
#include "store/detail/group_file.h"
#include "store/group_store.h"

bool get_raw_record(int n, uint16_t block_seg)
{
    if (n >= group.header.miv_count || !seek_record(n)) {
        return false;
    }
    uint16_t done = 0;
    int error = dos_read_far(group.handle, FarPtr{block_seg, 0}, group.record_size, &done);
    return error == DOS_OK && done == group.record_size;
}

bool put_raw_record(int n, uint16_t block_seg)
{
    // Only counted records are rewritten, so the file never grows here.
    if (n >= group.header.miv_count || !seek_record(n)) {
        return false;
    }
    uint16_t done;
    dos_write_far(group.handle, FarPtr{block_seg, 0}, group.record_size, &done);
    return true;
}
