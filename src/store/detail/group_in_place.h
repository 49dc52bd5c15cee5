// Changes of the group file made in place, record by record, where a new
// file beside it cannot be: the disk has no room for it, or the file has
// other names (hard links) that a new file would leave on the old one.
// Endings are held meanwhile; a program killed part way leaves one record
// twice at most, none lost.
#pragma once
#include <cstdint>

// Under a change, with endings held.
// Record n taken out: the later records move down one place each.
bool delete_in_place(int n);
// All `count` records put in the order given (order[k] goes to place k).
bool reorder_in_place(const int16_t* order, int count, uint16_t block_seg);
