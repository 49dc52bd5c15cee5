/*
 * Keeps one record per thread, so the flags need no lock; only the cancel flag is read across
 * threads, and it must outlive the quiet thread's use of it.
 */
#include "platform/quiet_thread.h"

namespace {

struct QuietThread {
    bool quiet = false;
    bool refused = false;
    const std::atomic<bool>* cancel = nullptr;
    int sharing = 1;
};

thread_local constinit QuietThread self;

} // namespace

void begin_quiet_thread(const std::atomic<bool>* cancel, int sharing)
{
    // A share below 1 counts as 1, so 0 gives 1.
    self = QuietThread{true, false, cancel, sharing > 1 ? sharing : 1};
}

bool quiet_thread()
{
    return self.quiet;
}

bool refuse_on_quiet_thread()
{
    if (!self.quiet) {
        return false;
    }
    self.refused = true;
    return true;
}

bool take_quiet_refusal()
{
    bool refused = self.refused;
    self.refused = false;
    return refused;
}

bool quiet_cancelled()
{
    return self.quiet && self.cancel && self.cancel->load(std::memory_order_relaxed);
}

int quiet_sharing()
{
    return self.sharing;
}
