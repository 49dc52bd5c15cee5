// Worker threads that make the MIVs of the next pictures while the main
// thread appends the finished ones in order.
#include "miv/making_ahead.h"
#include "miv/detail/making.h"
#include "miv/group_miv.h"
#include "miv/miv_making.h"
#include "platform/quiet_thread.h"
#include "store/group_store.h"
#include "textui/dialog.h"
#include "textui/keys.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int MAX_WORKERS = 64;
// How far past the picture being taken the workers may go: enough to keep
// every one busy, few enough that ESC drops little work.
constexpr size_t JOBS_PER_WORKER = 2;
// The owner looks at the keyboard this often while it waits.
constexpr auto WAIT_STEP = std::chrono::milliseconds(10);

enum JobState { JOB_WAITING, JOB_WORKING, JOB_MADE, JOB_DROPPED };

struct AheadJob {
    AheadPicture picture{};
    JobState state = JOB_WAITING; // under the lock
    std::unique_ptr<MivMaking> making;
    PictureInfo info{};
};

struct MakingAhead {
    std::vector<AheadJob> jobs;
    std::vector<std::thread> workers;
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0;  // the next job a worker claims
    size_t taken = 0; // the job the owner waits for or takes
    size_t reach = 0; // how far past `taken` a job may be claimed
    std::atomic<bool> cancel{false};
};

int fixed_workers = 0;
std::unique_ptr<MakingAhead> ahead;

// True when the MIV was made whole with nothing to show or ask.
bool make_quietly(AheadJob& job, const std::atomic<bool>& cancel)
{
    use_making(*job.making);
    take_quiet_refusal();
    int made = 0;
    try {
        made = make_miv_for_group(job.picture.name, job.picture.kind);
    } catch (...) {
        made = 0; // made again in its turn, where the failure reaches the user
    }
    use_main_making();
    bool refused = take_quiet_refusal();
    job.info = picture_info;
    return made == 1 && !refused && !cancel.load();
}

void work(MakingAhead& a, int sharing)
{
    begin_quiet_thread(&a.cancel, sharing);
    std::unique_lock<std::mutex> held(a.lock);
    for (;;) {
        a.changed.wait(held, [&] {
            return a.cancel || a.next >= a.jobs.size() || a.next < a.taken + a.reach;
        });
        if (a.cancel || a.next >= a.jobs.size()) {
            return;
        }
        AheadJob& job = a.jobs[a.next++];
        job.state = JOB_WORKING;
        job.making = std::make_unique<MivMaking>(); // the owner reads its percentage
        held.unlock();
        bool made = make_quietly(job, a.cancel);
        held.lock();
        if (!made) {
            job.making.reset();
        }
        job.state = made ? JOB_MADE : JOB_DROPPED;
        a.changed.notify_all();
    }
}

int workers_from_environment()
{
    const char* text = std::getenv("VIMBRAL_WORKERS");
    if (text && *text) {
        char* end = nullptr;
        long n = std::strtol(text, &end, 10);
        if (*end == 0 && n >= 1 && n <= MAX_WORKERS) {
            return int(n);
        }
    }
    return std::clamp(int(std::thread::hardware_concurrency()), 1, MAX_WORKERS);
}

// The made MIV where make_miv_for_group leaves it.
void hand_over(AheadJob& job)
{
    const MivMaking& m = *job.making;
    std::memcpy(pixel_block, m.pixels, PIXEL_BLOCK_SIZE);
    current_header.image_width = m.header.image_width;
    current_header.image_height = m.header.image_height;
    current_header.pic_width = m.header.pic_width;
    current_header.pic_height = m.header.pic_height;
    picture_info = job.info;
    job.making.reset();
}

bool escape_pressed()
{
    return key_waiting() && read_key() == KEY_ESC;
}

} // namespace

int making_workers()
{
    return fixed_workers > 0 ? fixed_workers : workers_from_environment();
}

void set_making_workers(int workers)
{
    fixed_workers = std::clamp(workers, 0, MAX_WORKERS);
}

void start_making_ahead(const AheadPicture* pictures, int count)
{
    stop_making_ahead();
    int workers = std::min(making_workers(), count);
    if (workers <= 1) {
        return;
    }
    ahead = std::make_unique<MakingAhead>();
    MakingAhead& a = *ahead;
    a.jobs.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        a.jobs[size_t(i)].picture = pictures[i];
    }
    a.reach = size_t(workers) * JOBS_PER_WORKER;
    for (int i = 0; i < workers; ++i) {
        a.workers.emplace_back(work, std::ref(a), workers);
    }
}

AheadResult take_made_ahead(int index)
{
    if (!ahead || index < 0 || size_t(index) >= ahead->jobs.size()) {
        return AHEAD_REDO;
    }
    MakingAhead& a = *ahead;
    AheadJob& job = a.jobs[size_t(index)];
    {
        std::lock_guard<std::mutex> held(a.lock);
        a.taken = size_t(index);
    }
    a.changed.notify_all();
    open_resizing_window(job.picture.name);
    JobState state = JOB_WAITING;
    bool stopped = false;
    for (;;) {
        int percent = 0;
        {
            std::unique_lock<std::mutex> held(a.lock);
            state = job.state;
            if (state == JOB_WORKING && job.making) {
                percent = job.making->percent_done.load(std::memory_order_relaxed);
            }
        }
        show_percent_done(state == JOB_MADE ? 100 : percent);
        if (escape_pressed()) {
            stopped = true;
            break;
        }
        if (state == JOB_MADE || state == JOB_DROPPED) {
            break;
        }
        std::unique_lock<std::mutex> held(a.lock);
        a.changed.wait_for(held, WAIT_STEP, [&] { return job.state != state; });
    }
    close_dialog();
    if (stopped) {
        return AHEAD_STOPPED;
    }
    if (state == JOB_DROPPED) {
        return AHEAD_REDO;
    }
    hand_over(job);
    return AHEAD_MADE;
}

void stop_making_ahead()
{
    if (!ahead) {
        return;
    }
    {
        std::lock_guard<std::mutex> held(ahead->lock);
        ahead->cancel = true;
    }
    ahead->changed.notify_all();
    for (std::thread& worker : ahead->workers) {
        worker.join();
    }
    ahead.reset();
}
