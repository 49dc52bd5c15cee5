// Paragraph-aligned far blocks over the far heap.
#include "platform/para_block.h"
#include "platform/memory.h"

bool alloc_para_block(uint16_t size, uint16_t* segment)
{
    // 32 more bytes: up to 15 for the alignment and 16 for the header paragraph.
    FarPtr raw;
    if (!far_alloc(uint32_t(size) + 32, &raw)) {
        return false;
    }
    uint32_t paragraph = linear(raw.seg, raw.off) / 16;
    uint16_t header = uint16_t(paragraph + 1);
    poke16(header, 0, raw.seg);
    poke16(header, 2, raw.off);
    *segment = uint16_t(paragraph + 2);
    return true;
}

void free_para_block(uint16_t segment)
{
    uint16_t header = uint16_t(segment - 1);
    far_free(FarPtr{peek16(header, 0), peek16(header, 2)});
}
