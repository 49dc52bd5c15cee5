// The group file changed in place, record by record, as a deletion and a
// move did before files were written anew: it needs no room on the disk and
// keeps the file's every name, but a program killed part way (endings are
// held, SIGKILL is not) may leave one record twice.
#include "store/detail/group_in_place.h"
#include "platform/para_block.h"
#include "store/detail/group_file.h"
#include "store/group_store.h"
#include <vector>

namespace {

bool put_raw(int n, uint16_t block_seg)
{
    uint16_t done = 0;
    return seek_record(n) &&
           dos_write_far(group.handle, FarPtr{block_seg, 0}, group.record_size, &done) == DOS_OK &&
           done == group.record_size;
}

bool is_permutation(const int16_t* order, int count)
{
    std::vector<bool> seen(size_t(count), false);
    for (int k = 0; k < count; k++) {
        if (order[k] < 0 || order[k] >= count || seen[size_t(order[k])]) {
            return false;
        }
        seen[size_t(order[k])] = true;
    }
    return true;
}

// One cycle of the order, from `start`: the record there is held in
// current_header and the PixelBlock while each place of the cycle takes the
// record it is to hold, then goes to the last place freed. A record that
// cannot be moved cuts the cycle short there, and the held one fills the
// place freed last: every record is still in the file once.
bool move_cycle(const int16_t* order, int start, uint16_t block, std::vector<bool>& placed)
{
    if (!get_record(start)) {
        return false;
    }
    bool ok = true;
    int hole = start;
    while (ok && order[hole] != start) {
        int from = order[hole];
        ok = get_raw_record(from, block) && put_raw(hole, block);
        if (ok) {
            placed[size_t(hole)] = true;
            hole = from;
        }
    }
    placed[size_t(hole)] = true;
    return write_record(hole) && ok;
}

} // namespace

bool delete_in_place(int n)
{
    int count = group.header.miv_count;
    // A record that cannot be moved down stops the deletion with the count
    // as it was: the record before it is then there twice, none is lost.
    for (int i = n; i < count - 1; i++) {
        if (!get_record(i + 1) || !write_record(i)) {
            return false;
        }
    }
    group.header.miv_count = uint16_t(count - 1);
    if (!write_group_header()) {
        group.header.miv_count = uint16_t(count);
        return false;
    }
    cut_records(count - 1); // left behind, the last record is a stray tail
    return true;
}

bool reorder_in_place(const int16_t* order, int count, uint16_t block_seg)
{
    if (!is_permutation(order, count)) {
        return false;
    }
    uint16_t block = block_seg;
    if (block == 0 && !alloc_para_block(MAX_RECORD_SIZE, &block)) {
        return false;
    }
    std::vector<bool> placed(size_t(count), false);
    bool ok = true;
    for (int start = 0; start < count && ok; start++) {
        if (!placed[size_t(start)] && order[start] != start) {
            ok = move_cycle(order, start, block, placed);
        }
    }
    if (block_seg == 0) {
        free_para_block(block);
    }
    return ok;
}
