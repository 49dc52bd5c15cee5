// Buffered input of picture files: one 32 KB block, refilled in blocks of
// 32764 bytes with four bytes of room in front for pushed-back bytes.
#pragma once
#include "readers/picture.h"
#include <cstdint>
#include <string>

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
    // DOS_OPEN_NO_INT24 when a hardware error must fail the reading at once
    // instead of asking (the reading's port says which).
    uint16_t open_mode;
    // A read failed on a hardware error that asked nobody: the reader takes
    // it as it takes a critical error the handler failed.
    bool critical_failed;
    // The DOS directory the names opened are in, null or "" for the current
    // one (its owner keeps it while it reads).
    const char* dir;
};

// The main thread's input (main_reading's); start-up gives it the far block.
extern InputState& main_input;

int alloc_input_buffer();
void free_input_buffer();
// The buffered input of the description, on the main thread's input.
int open_input(const char* name, PicKind kind);
void close_input();
void reset_input();
int read_byte();
void unread_byte(uint8_t b);
int read_bytes(uint8_t* dest, int n);
// The same on any input.
int open_input(InputState& in, const char* name, PicKind kind);
void close_input(InputState& in);
void reset_input(InputState& in);
int read_byte(InputState& in);
void unread_byte(InputState& in, uint8_t b);
int read_bytes(InputState& in, uint8_t* dest, int n);
// The DOS path a name opens as on this input: the name itself, or the
// input's directory, a backslash and the name.
std::string input_path(const InputState& in, const char* name);
// Whether a critical error came since the last look, through the handler
// (take_critical_error) or on a read that asked nobody; both are taken.
bool take_input_critical(InputState& in);
