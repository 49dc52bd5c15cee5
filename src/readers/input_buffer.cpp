// Buffered input of picture files.
#include "readers/input_buffer.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/para_block.h"
#include "textui/dos_handlers.h"

InputState main_input;
thread_local constinit InputState* current_input = &main_input;

// Bytes in front of the data for pushed-back bytes.
constexpr int16_t PUSHBACK_ROOM = INPUT_BUFFER_SIZE - INPUT_READ_SIZE;

int alloc_input_buffer()
{
    InputState& in = *current_input;
    if (!alloc_para_block(INPUT_BUFFER_SIZE, &in.buffer_seg)) {
        return 0;
    }
    in.buffer = far_ptr(in.buffer_seg);
    return 1;
}

void free_input_buffer()
{
    InputState& in = *current_input;
    free_para_block(in.buffer_seg);
    in.buffer_seg = 0;
    in.buffer = nullptr;
}

int open_input(const char* name, PicKind kind)
{
    InputState& in = *current_input;
    in.available = 0;
    in.input_kind = kind;
    return dos_open(name, DOS_OPEN_READ, &in.input_handle) == DOS_OK ? 1 : 0; // INT 21h AH=3Dh
}

void close_input()
{
    dos_close(current_input->input_handle); // INT 21h AH=3Eh
}

void reset_input()
{
    current_input->available = 0;
}

// Reads the next block behind the pushback room. For a JPEG the end of the
// file is an end-of-image marker, given again on every further refill.
static bool refill(InputState& in)
{
    in.read_pos = PUSHBACK_ROOM;
    uint16_t done = 0;
    int error = DOS_OK;
    if (in.buffer_seg) {
        FarPtr data{in.buffer_seg, uint16_t(PUSHBACK_ROOM)};
        error = dos_read_far(in.input_handle, data, INPUT_READ_SIZE, &done); // INT 21h AH=3Fh
    } else {
        error = dos_read(in.input_handle, in.buffer + PUSHBACK_ROOM, INPUT_READ_SIZE, &done);
    }
    if (error != DOS_OK) {
        done = 0;
    }
    in.available = done;
    if (in.input_kind == PIC_KIND_JPEG) {
        if (in.available == 0) {
            unread_byte(0xD9);
            unread_byte(0xFF);
        }
        return true;
    }
    if (in.available == 0) {
        return false;
    }
    return !take_critical_error();
}

int read_byte()
{
    InputState& in = *current_input;
    if (in.available == 0 && !refill(in)) {
        return -1;
    }
    in.available--;
    // read_pos is an offset into a 32 KB block: its last step reaches 8000h.
    uint16_t pos = uint16_t(in.read_pos);
    in.read_pos = int16_t(pos + 1);
    return in.buffer[pos];
}

void unread_byte(uint8_t b)
{
    InputState& in = *current_input;
    // The room in front holds four bytes; more would land below the block.
    uint16_t pos = uint16_t(in.read_pos);
    if (pos == 0) {
        return;
    }
    in.available++;
    in.read_pos = int16_t(pos - 1);
    in.buffer[pos - 1] = b;
}

int read_bytes(uint8_t* dest, int n)
{
    for (int i = 0; i < n; i++) {
        dest[i] = uint8_t(read_byte());
    }
    return n;
}
