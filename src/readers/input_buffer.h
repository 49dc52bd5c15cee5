// Buffered input of picture files: one 32 KB block, refilled in blocks of
// 32764 bytes with four bytes of room in front for pushed-back bytes.
#pragma once
#include "readers/picture.h"
#include <cstdint>

constexpr uint16_t INPUT_BUFFER_SIZE = 32768;
constexpr uint16_t INPUT_READ_SIZE = 0x7FFC;

// One reading's input: the buffer, the PIC open in it and where it stands.
struct InputState {
    // The buffer: the far block alloc_input_buffer obtains (buffer_seg set),
    // or INPUT_BUFFER_SIZE bytes of host memory an owner gives (buffer_seg 0).
    uint16_t buffer_seg;
    uint8_t* buffer;
    uint16_t input_handle;
    PicKind input_kind;
    uint16_t available; // bytes of the buffer not yet read
    int16_t read_pos;   // offset of the next byte to read
};

// The main thread's input; start-up gives it the far block.
extern InputState main_input;
// What the functions below work on: main_input unless this thread's owner
// of a reading points it at its own.
extern thread_local constinit InputState* current_input;

int alloc_input_buffer();
void free_input_buffer();
int open_input(const char* name, PicKind kind);
void close_input();
void reset_input();
int read_byte();
void unread_byte(uint8_t b);
int read_bytes(uint8_t* dest, int n);
