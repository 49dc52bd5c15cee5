// How many threads one piece of work may run: the CPUs this process may use
// (its affinity, as taskset sets it), less what other work already has.
#pragma once

// The CPUs the process may run on; at least 1.
int usable_cpus();
// For one making: the usable CPUs on the thread that makes pictures in
// their turn, 1 on a quiet thread (the other workers have the rest).
int cpus_for_making();
