/*
 * Counts the CPUs in the calling thread's affinity mask, falling back to the standard library's
 * hint, then to 1.
 */
#include "platform/cpus.h"
#include <sched.h>
#include <thread>

int usable_cpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return CPU_COUNT(&set);
    }
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? int(cores) : 1;
}
