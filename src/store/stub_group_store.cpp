// Placeholder until the real code of group_store.h lands; delete it then.
#include "store/group_store.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

// These functions touch no file and no state. Those with a result return {}, which for a bool is
// false, so callers see a failure. Both globals start zeroed, so group.is_open is false.
bool open_group(const char* name)
{
    return {};
}
void close_group() {}
void write_group_header() {}
void seek_record(int n) {}
void cut_records(int n) {}
bool put_record(int n)
{
    return {};
}
bool get_record(int n)
{
    return {};
}
bool get_miv_header(int n)
{
    return {};
}
bool delete_record(int n)
{
    return {};
}
bool get_raw_record(int n, uint16_t block_seg)
{
    return {};
}
bool put_raw_record(int n, uint16_t block_seg)
{
    return {};
}
OpenGroup group{};
MivHeader current_header{};
