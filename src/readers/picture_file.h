// A PIC read through the DOS service by its handle, for the libraries that
// ask for bytes themselves (the PNG, WebP and HEIF readers): reads served
// from one buffered block, a position that can be moved, and what went wrong.
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

constexpr uint16_t PICTURE_FILE_BLOCK = 32768;

struct PictureFile {
    uint16_t handle = 0;
    bool open = false;
    bool failed = false;   // a DOS call failed or a critical error came: no more bytes
    uint32_t size = 0;     // the file's length
    uint32_t position = 0; // of the next byte handed out
    uint32_t block_start = 0;
    uint32_t block_length = 0;
    std::unique_ptr<uint8_t[]> block;
    // Where an exception thrown by a DOS call made inside a library (a
    // prompt's key wait) waits: it must not pass through the library's
    // frames. The reading's, which throws it again (read_failure.h).
    std::exception_ptr* held = nullptr;
};

constexpr int PICTURE_FILE_NO_MEMORY = -10;

// 1 with the file open at its start; 0 when it cannot be opened, or
// PICTURE_FILE_NO_MEMORY (nothing is shown). open_mode: DOS_OPEN_NO_INT24
// when a hardware error must fail at once, else 0.
int open_picture_file(PictureFile& f, const char* name, uint16_t open_mode,
                      std::exception_ptr* held);
void close_picture_file(PictureFile& f);
// Copies up to n bytes from the position on and moves past them: the count
// copied, short only at the end of the file or after a failure.
size_t read_picture_file(PictureFile& f, void* dest, size_t n);
// 1 when the position is within the file (its end included).
int seek_picture_file(PictureFile& f, uint64_t position);
