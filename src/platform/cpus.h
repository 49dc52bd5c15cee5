// How many CPUs this process may use: its affinity, as taskset or a
// container sets it, not how many the machine has.
#pragma once

// The CPUs the process may run on; at least 1.
int usable_cpus();
