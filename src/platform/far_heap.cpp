// The emulated address space and its far heap (farmalloc, farfree, farcoreleft).
#include "platform/memory.h"
#include "platform/video.h"
#include <cstring>
#include <map>
#include <unistd.h>

uint8_t memory[MEMORY_SIZE];

namespace {

constexpr uint32_t HEAP_START = uint32_t(FAR_HEAP_FIRST_SEG) * 16;
constexpr uint32_t HEAP_END = uint32_t(FAR_HEAP_END_SEG) * 16;
constexpr uint32_t HEAP_ALIGN = 8;
// Like the run-time library, every allocation carries a small header in
// front, so the block handed out does not start on a paragraph.
constexpr uint32_t HEAP_HEADER = 8;

uint32_t heap_end = HEAP_END;
std::map<uint32_t, uint32_t> used; // start of allocation -> its length with header

FarPtr normalised(uint32_t address)
{
    return FarPtr{uint16_t(address >> 4), uint16_t(address & 15)};
}

} // namespace

bool far_alloc(uint32_t size, FarPtr* out)
{
    uint32_t need = (size + HEAP_HEADER + HEAP_ALIGN - 1) & ~(HEAP_ALIGN - 1);
    uint32_t start = HEAP_START;
    for (auto [block, length] : used) {
        if (block - start >= need) {
            break;
        }
        start = block + length;
    }
    if (start + need > heap_end || start + need < start) {
        return false;
    }
    used[start] = need;
    *out = normalised(start + HEAP_HEADER);
    return true;
}

void far_free(FarPtr block)
{
    used.erase(linear(block.seg, block.off) - HEAP_HEADER);
}

uint32_t far_core_left()
{
    // Free memory beyond the highest allocated block, as farcoreleft reports it.
    uint32_t top = used.empty() ? HEAP_START : used.rbegin()->first + used.rbegin()->second;
    return heap_end > top ? heap_end - top : 0;
}

uint16_t near_core_left()
{
    return 0xE000;
}

void reset_memory()
{
    std::memset(memory, 0, sizeof memory);
    used.clear();
    heap_end = HEAP_END;
}

void limit_far_heap(uint32_t bytes)
{
    heap_end = HEAP_START + bytes < HEAP_END ? HEAP_START + bytes : HEAP_END;
}

namespace {

// Video window A000h: writes go through window A, reads through window B.
uint8_t* window_byte(uint32_t address, int window)
{
    uint32_t vaddr = video.window_pos[window] * video.granularity + (address - 0xA0000);
    if (vaddr >= video.vram.size()) {
        return nullptr;
    }
    return &video.vram[vaddr];
}

bool in_window(uint32_t address)
{
    return address >= 0xA0000 && address < 0xB0000;
}

} // namespace

void poke8(uint16_t seg, uint16_t off, uint8_t value)
{
    uint32_t address = linear(seg, off);
    if (in_window(address)) {
        if (uint8_t* p = window_byte(address, 0)) {
            *p = value;
            ++video.changes;
        }
    } else if (address < MEMORY_SIZE) {
        memory[address] = value;
    }
}

uint8_t peek8(uint16_t seg, uint16_t off)
{
    uint32_t address = linear(seg, off);
    if (in_window(address)) {
        uint8_t* p = window_byte(address, 1);
        return p ? *p : 0xFF;
    }
    return address < MEMORY_SIZE ? memory[address] : 0xFF;
}

void poke16(uint16_t seg, uint16_t off, uint16_t value)
{
    poke8(seg, off, uint8_t(value));
    poke8(seg, uint16_t(off + 1), uint8_t(value >> 8));
}

uint16_t peek16(uint16_t seg, uint16_t off)
{
    return uint16_t(peek8(seg, off) | peek8(seg, uint16_t(off + 1)) << 8);
}

uint64_t host_memory_size()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    return pages > 0 && page_size > 0 ? uint64_t(pages) * uint64_t(page_size) : 0;
}
