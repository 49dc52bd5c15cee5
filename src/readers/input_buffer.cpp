// Buffered input of picture files.
#include "readers/input_buffer.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/para_block.h"
#include "readers/picture_reading.h"
#include "textui/dos_handlers.h"
#include <utility>

InputState& main_input = main_reading.input;

// Bytes in front of the data for pushed-back bytes.
constexpr int16_t PUSHBACK_ROOM = INPUT_BUFFER_SIZE - INPUT_READ_SIZE;

int alloc_input_buffer()
{
    InputState& in = main_input;
    if (!alloc_para_block(INPUT_BUFFER_SIZE, &in.buffer_seg)) {
        return 0;
    }
    in.buffer = far_ptr(in.buffer_seg);
    return 1;
}

void free_input_buffer()
{
    InputState& in = main_input;
    free_para_block(in.buffer_seg);
    in.buffer_seg = 0;
    in.buffer = nullptr;
}

std::string input_path(const InputState& in, const char* name)
{
    return in.dir && in.dir[0] ? std::string(in.dir) + "\\" + name : std::string(name);
}

int open_input(InputState& in, const char* name, PicKind kind)
{
    in.available = 0;
    in.input_kind = kind;
    in.critical_failed = false;
    std::string path = input_path(in, name);
    // INT 21h AH=3Dh, or AX=6C00h when it must not ask
    int error = in.open_mode ? dos_extended_open(path.c_str(), DOS_OPEN_READ | in.open_mode,
                                                 &in.input_handle)
                             : dos_open(path.c_str(), DOS_OPEN_READ, &in.input_handle);
    return error == DOS_OK ? 1 : 0;
}

void close_input(InputState& in)
{
    dos_close(in.input_handle); // INT 21h AH=3Eh
}

void reset_input(InputState& in)
{
    in.available = 0;
}

bool take_input_critical(InputState& in)
{
    bool handled = take_critical_error();
    return std::exchange(in.critical_failed, false) || handled;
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
        in.critical_failed = in.critical_failed || (in.open_mode && error == DOSERR_FAIL_ON_INT24);
    }
    in.available = done;
    if (in.input_kind == PIC_KIND_JPEG) {
        if (in.available == 0) {
            unread_byte(in, 0xD9);
            unread_byte(in, 0xFF);
        }
        return true;
    }
    if (in.available == 0) {
        return false;
    }
    return !take_input_critical(in);
}

int read_byte(InputState& in)
{
    if (in.available == 0 && !refill(in)) {
        return -1;
    }
    in.available--;
    // read_pos is an offset into a 32 KB block: its last step reaches 8000h.
    uint16_t pos = uint16_t(in.read_pos);
    in.read_pos = int16_t(pos + 1);
    return in.buffer[pos];
}

void unread_byte(InputState& in, uint8_t b)
{
    // The room in front holds four bytes; more would land below the block.
    uint16_t pos = uint16_t(in.read_pos);
    if (pos == 0) {
        return;
    }
    in.available++;
    in.read_pos = int16_t(pos - 1);
    in.buffer[pos - 1] = b;
}

int read_bytes(InputState& in, uint8_t* dest, int n)
{
    for (int i = 0; i < n; i++) {
        dest[i] = uint8_t(read_byte(in));
    }
    return n;
}

int open_input(const char* name, PicKind kind)
{
    return open_input(main_input, name, kind);
}

void close_input()
{
    close_input(main_input);
}

void reset_input()
{
    reset_input(main_input);
}

int read_byte()
{
    return read_byte(main_input);
}

void unread_byte(uint8_t b)
{
    unread_byte(main_input, b);
}

int read_bytes(uint8_t* dest, int n)
{
    return read_bytes(main_input, dest, n);
}
