// What the JPEG library may take of the machine's memory, and where its
// large blocks come from. Those (a progressive picture's coefficients, tens
// of MiB) go through jpeg_get_large, the part of the library's memory
// manager a program may provide in its place: freshly mapped memory faults
// in 4 KiB at a time, a tenth of such a picture's decoding, so large blocks
// ask for huge pages. A block is malloc's all the same, which the library's
// own jpeg_free_large gives back.
#include "platform/memory.h"
#include "readers/jpeg_hooks.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The library may take a quarter of the machine's memory, and 2 GiB at most,
// for one picture (a progressive file's coefficients are held whole).
constexpr uint64_t JPEG_MEMORY_SHARE = 4;
constexpr uint64_t JPEG_MEMORY_MAX = uint64_t(2) << 30;
// Blocks from this size on are given huge pages where the system has them.
constexpr size_t HUGE_PAGES_FROM = size_t(4) << 20;

} // namespace

long jpeg_memory_limit(int sharing)
{
    uint64_t share = host_memory_size() / JPEG_MEMORY_SHARE;
    share = share > 0 ? std::min(share, JPEG_MEMORY_MAX) : JPEG_MEMORY_MAX;
    return long(share / uint64_t(std::max(sharing, 1)));
}

extern "C" void* jpeg_get_large(j_common_ptr, size_t size)
{
    void* block = std::malloc(size);
    long page = sysconf(_SC_PAGESIZE);
    if (block && size >= HUGE_PAGES_FROM && page > 0) {
        // The whole pages inside the block; the advice is only advice.
        auto bytes = size_t(page);
        size_t offset = (bytes - reinterpret_cast<uintptr_t>(block) % bytes) % bytes;
        size_t whole = (size - offset) / bytes * bytes;
        madvise(static_cast<char*>(block) + offset, whole, MADV_HUGEPAGE);
    }
    return block;
}
