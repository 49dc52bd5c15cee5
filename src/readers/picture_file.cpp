// PIC files through the DOS service, a block at a time.
#include "readers/picture_file.h"
#include "platform/dos.h"
#include "textui/dos_handlers.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

// One DOS read of the block at the position; false when nothing came.
bool fill_block(PictureFile& f)
{
    f.block_start = f.position;
    f.block_length = 0;
    if (f.failed || f.position >= f.size) {
        return false;
    }
    uint16_t done = 0;
    int error = DOS_OK;
    bool thrown = false;
    try {
        error = dos_read(f.handle, f.block.get(), PICTURE_FILE_BLOCK, &done); // INT 21h AH=3Fh
    } catch (...) {
        *f.held = std::current_exception();
        thrown = true;
    }
    // The flag is taken whatever the answer, so it is not left for the next file.
    bool critical = take_critical_error();
    if (error != DOS_OK || critical || thrown) {
        f.failed = true;
        return false;
    }
    f.block_length = done;
    return done > 0;
}

} // namespace

int open_picture_file(PictureFile& f, const char* name, uint16_t open_mode,
                      std::exception_ptr* held)
{
    f = PictureFile{};
    f.held = held;
    f.block.reset(new (std::nothrow) uint8_t[PICTURE_FILE_BLOCK]);
    if (!f.block) {
        return PICTURE_FILE_NO_MEMORY;
    }
    // INT 21h AH=3Dh, or AX=6C00h when it must not ask
    int error = open_mode ? dos_extended_open(name, DOS_OPEN_READ | open_mode, &f.handle)
                          : dos_open(name, DOS_OPEN_READ, &f.handle);
    if (error != DOS_OK) {
        return 0;
    }
    f.open = true;
    uint32_t end = 0;
    uint32_t start = 0;
    // INT 21h AH=42h: the length, then back to the start.
    if (dos_seek(f.handle, 0, DOS_SEEK_END, &end) != DOS_OK ||
        dos_seek(f.handle, 0, DOS_SEEK_SET, &start) != DOS_OK) {
        close_picture_file(f);
        return 0;
    }
    f.size = end;
    return 1;
}

void close_picture_file(PictureFile& f)
{
    if (f.open) {
        dos_close(f.handle); // INT 21h AH=3Eh
    }
    f.open = false;
    f.block.reset();
}

size_t read_picture_file(PictureFile& f, void* dest, size_t n)
{
    auto* out = static_cast<uint8_t*>(dest);
    size_t copied = 0;
    while (copied < n) {
        uint32_t in_block = f.position - f.block_start;
        if (f.position < f.block_start || in_block >= f.block_length) {
            uint32_t at = f.position;
            if (at != f.block_start + f.block_length) {
                uint32_t moved = 0;
                if (f.failed || dos_seek(f.handle, int32_t(at), DOS_SEEK_SET, &moved) != DOS_OK) {
                    f.failed = true;
                    break;
                }
            }
            if (!fill_block(f)) {
                break;
            }
            in_block = 0;
        }
        size_t take = std::min<size_t>(n - copied, f.block_length - in_block);
        std::memcpy(out + copied, f.block.get() + in_block, take);
        copied += take;
        f.position += uint32_t(take);
    }
    return copied;
}

int seek_picture_file(PictureFile& f, uint64_t position)
{
    if (position > f.size) {
        return 0;
    }
    f.position = uint32_t(position);
    return 1;
}
