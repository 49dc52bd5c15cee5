/*
 * Pins malloc's mapping threshold for the whole process.
 */
#include "platform/heap_policy.h"
#include <malloc.h>

namespace {

constexpr int MAPPED_FROM = 256 * 1024;

} // namespace

void set_heap_policy()
{
    // Any explicit value also stops glibc raising the threshold itself.
    mallopt(M_MMAP_THRESHOLD, MAPPED_FROM);
}
