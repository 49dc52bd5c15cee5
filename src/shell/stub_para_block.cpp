// Placeholder until the real code of para_block.h lands; delete it then.
#include "shell/para_block.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

bool alloc_para_block(uint16_t size, uint16_t* segment)
{
    return {};
}
void free_para_block(uint16_t segment) {}
