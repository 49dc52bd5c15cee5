// Paragraph-aligned far blocks: the usable block starts at S:0000, and the
// paragraph below it records the underlying far-heap allocation.
#pragma once
#include <cstdint>

bool alloc_para_block(uint16_t size, uint16_t* segment);
void free_para_block(uint16_t segment);
