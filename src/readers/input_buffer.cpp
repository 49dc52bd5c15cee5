// Buffered input of picture files.
#include "readers/input_buffer.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/para_block.h"
#include "textui/dos_handlers.h"

uint16_t input_buffer_seg{};
uint16_t input_handle{};
PicKind input_kind{};
uint16_t available{};
int16_t read_pos{};

// Bytes in front of the data for pushed-back bytes.
constexpr int16_t PUSHBACK_ROOM = INPUT_BUFFER_SIZE - INPUT_READ_SIZE;

int alloc_input_buffer()
{
    return alloc_para_block(INPUT_BUFFER_SIZE, &input_buffer_seg) ? 1 : 0;
}

void free_input_buffer()
{
    free_para_block(input_buffer_seg);
    input_buffer_seg = 0;
}

int open_input(const char* name, PicKind kind)
{
    available = 0;
    input_kind = kind;
    return dos_open(name, DOS_OPEN_READ, &input_handle) == DOS_OK ? 1 : 0; // INT 21h AH=3Dh
}

void close_input()
{
    dos_close(input_handle); // INT 21h AH=3Eh
}

void reset_input()
{
    available = 0;
}

// Reads the next block behind the pushback room. For a JPEG the end of the
// file is an end-of-image marker, given again on every further refill.
static bool refill()
{
    read_pos = PUSHBACK_ROOM;
    uint16_t done = 0;
    FarPtr data{input_buffer_seg, uint16_t(PUSHBACK_ROOM)};
    if (dos_read_far(input_handle, data, INPUT_READ_SIZE, &done) != DOS_OK) // INT 21h AH=3Fh
        done = 0;
    available = done;
    if (input_kind == PIC_KIND_JPEG) {
        if (available == 0) {
            unread_byte(0xD9);
            unread_byte(0xFF);
        }
        return true;
    }
    if (available == 0)
        return false;
    return !take_critical_error();
}

int read_byte()
{
    if (available == 0 && !refill())
        return -1;
    available--;
    // read_pos is an offset into a 32 KB block: its last step reaches 8000h.
    uint16_t pos = uint16_t(read_pos);
    read_pos = int16_t(pos + 1);
    return *far_ptr(input_buffer_seg, pos);
}

void unread_byte(uint8_t b)
{
    // The room in front holds four bytes; more would land below the block.
    uint16_t pos = uint16_t(read_pos);
    if (pos == 0)
        return;
    available++;
    read_pos = int16_t(pos - 1);
    *far_ptr(input_buffer_seg, uint16_t(pos - 1)) = b;
}

int read_bytes(uint8_t* dest, int n)
{
    for (int i = 0; i < n; i++)
        dest[i] = uint8_t(read_byte());
    return n;
}
