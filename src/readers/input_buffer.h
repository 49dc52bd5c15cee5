// Buffered input of picture files: one 32 KB far block, refilled in blocks
// of 32764 bytes with four bytes of room in front for pushed-back bytes.
#pragma once
#include "readers/picture.h"
#include <cstdint>

constexpr uint16_t INPUT_BUFFER_SIZE = 32768;
constexpr uint16_t INPUT_READ_SIZE = 0x7FFC;

extern uint16_t input_buffer_seg;
extern uint16_t input_handle;
extern PicKind input_kind;
extern uint16_t available;
extern int16_t read_pos;

int alloc_input_buffer();
void free_input_buffer();
int open_input(const char* name, PicKind kind);
void close_input();
void reset_input();
int read_byte();
void unread_byte(uint8_t b);
int read_bytes(uint8_t* dest, int n);
