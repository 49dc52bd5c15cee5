// Listings: what the searches of a listing read of the host is kept until it
// ends, so the searches for each kind of file share one reading of the
// directory and one stat of each entry.
#include "platform/detail/dos_state.h"
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

struct Listing {
    std::unordered_map<std::string, DirEntries> dirs;
    std::unordered_map<std::string, EntryFacts> facts;
};

Listing listing;
// Set while a listing is open: most calls look at it and need no lock.
std::atomic<bool> listing_open{false};
// Path look-ups on other threads share what the listing read.
std::mutex listing_lock;

std::atomic<DosTouchWatcher> watcher{nullptr};

void forget_listing()
{
    std::lock_guard<std::mutex> lock(listing_lock);
    listing = Listing{};
}

} // namespace

void dos_begin_listing()
{
    forget_listing(); // one left open by a call that never came back
    listing_open = true;
}

void dos_end_listing()
{
    listing_open = false;
    forget_listing();
}

DirEntries listed_dir(const std::string& host_dir)
{
    if (!listing_open) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(listing_lock);
    auto it = listing.dirs.find(host_dir);
    return it == listing.dirs.end() ? nullptr : it->second;
}

void keep_listed_dir(const std::string& host_dir, const DirEntries& entries)
{
    if (!listing_open) {
        return;
    }
    std::lock_guard<std::mutex> lock(listing_lock);
    listing.dirs[host_dir] = entries;
}

bool listed_facts(const std::string& host_path, EntryFacts* facts)
{
    if (!listing_open) {
        return false;
    }
    std::lock_guard<std::mutex> lock(listing_lock);
    auto it = listing.facts.find(host_path);
    if (it == listing.facts.end()) {
        return false;
    }
    *facts = it->second;
    return true;
}

void keep_listed_facts(const std::string& host_path, const EntryFacts& facts)
{
    if (!listing_open) {
        return;
    }
    std::lock_guard<std::mutex> lock(listing_lock);
    listing.facts[host_path] = facts;
}

void drop_listed()
{
    if (listing_open) {
        forget_listing();
    }
}

void dos_watch_touches(DosTouchWatcher new_watcher)
{
    watcher = new_watcher;
}

void touched(DosTouch touch, const std::string& host_path)
{
    if (DosTouchWatcher watch = watcher) {
        watch(touch, host_path);
    }
}
