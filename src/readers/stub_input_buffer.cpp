// Placeholder until the real code of input_buffer.h lands; delete it then.
#include "readers/input_buffer.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int alloc_input_buffer()
{
    return {};
}
void free_input_buffer() {}
int open_input(const char* name, PicKind kind)
{
    // Value-initialised, so 0 whatever the name and kind; no file is opened.
    return {};
}
void close_input() {}
void reset_input() {}
int read_byte()
{
    return {};
}
void unread_byte(uint8_t b) {}
int read_bytes(uint8_t* dest, int n)
{
    // Answers 0 and leaves dest unwritten, so its contents must not be used afterwards.
    return {};
}
uint16_t input_buffer_seg{};
uint16_t input_handle{};
PicKind input_kind{};
uint16_t available{};
int16_t read_pos{};
