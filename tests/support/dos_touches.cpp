/*
 * Counts directory reads and entry stats per host path, in two maps that the registered callback
 * fills under one lock. The maps belong to the file, not to an object, so a second DosTouches
 * alive at the same time would clear and stop the first.
 */
#include "support/dos_touches.h"
#include <mutex>

namespace {

std::mutex record_lock;
std::map<std::string, int> reads;
std::map<std::string, int> stats;

void record(DosTouch touch, const std::string& host_path)
{
    std::lock_guard<std::mutex> lock(record_lock);
    (touch == DosTouch::READ_DIR ? reads : stats)[host_path]++;
}

} // namespace

DosTouches::DosTouches()
{
    clear();
    dos_watch_touches(record);
}

DosTouches::~DosTouches()
{
    dos_watch_touches(nullptr);
}

std::map<std::string, int> DosTouches::of(DosTouch touch) const
{
    std::lock_guard<std::mutex> lock(record_lock);
    // The map is copied while the lock is still held.
    return touch == DosTouch::READ_DIR ? reads : stats;
}

int DosTouches::count(DosTouch touch, const std::string& host_path) const
{
    std::map<std::string, int> counts = of(touch);
    auto it = counts.find(host_path);
    return it == counts.end() ? 0 : it->second;
}

void DosTouches::clear()
{
    std::lock_guard<std::mutex> lock(record_lock);
    reads.clear();
    stats.clear();
}
