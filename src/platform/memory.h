// The emulated real-mode address space (1 MiB plus the high memory area) and
// its far heap. Addresses are segment * 16 + offset; segments are real 16-bit
// values. The far heap lives in conventional memory below A000h.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t MEMORY_SIZE = 0x110000;
constexpr uint16_t FAR_HEAP_FIRST_SEG = 0x1000; // below it: the "program" and its near heap
constexpr uint16_t FAR_HEAP_END_SEG = 0xA000;   // exclusive
constexpr uint16_t VESA_WINDOW_SEG = 0xA000;
constexpr uint16_t TEXT_SCREEN_SEG = 0xB800;
constexpr uint16_t ROM_DATA_SEG = 0xC000; // adapter data (product text, mode list)

struct FarPtr {
    uint16_t seg;
    uint16_t off;
};

// The whole address space as host memory. Window A000h is not here: accesses
// to it must go through peek/poke so they land in video memory.
extern uint8_t memory[MEMORY_SIZE];

inline uint32_t linear(uint16_t seg, uint16_t off)
{
    return uint32_t(seg) * 16 + off;
}

// Host pointer to conventional memory at seg:off (never the A000h window).
inline uint8_t* far_ptr(uint16_t seg, uint16_t off = 0)
{
    return memory + linear(seg, off);
}

// Byte and word access that honours the A000h video window (writes through
// window A, reads through window B) and plain memory elsewhere.
void poke8(uint16_t seg, uint16_t off, uint8_t value);
uint8_t peek8(uint16_t seg, uint16_t off);
void poke16(uint16_t seg, uint16_t off, uint16_t value);
uint16_t peek16(uint16_t seg, uint16_t off);

// Far heap (farmalloc/farfree/farcoreleft). far_alloc answers false when no
// free run is large enough; blocks are 8-byte aligned.
bool far_alloc(uint32_t size, FarPtr* out);
void far_free(FarPtr block);
uint32_t far_core_left();
// Free bytes of the program's near heap (coreleft), a fixed figure here.
uint16_t near_core_left();

// Bytes of memory the host machine has (0 when it does not say). Libraries
// that work in host memory, outside the emulated PC, keep to a share of it.
uint64_t host_memory_size();

// Back to a fresh machine: memory zeroed, far heap empty. For start-up and tests.
void reset_memory();
// Tests: shrink the far heap so that at most `bytes` can be allocated.
void limit_far_heap(uint32_t bytes);
