// Worker threads that make the MIVs of the next pictures while the owner
// takes the finished ones in order.
#include "miv/making_ahead.h"
#include "miv/detail/making.h"
#include "platform/cpus.h"
#include "platform/dos.h"
#include "platform/ending.h"
#include "platform/memory.h"
#include "readers/picture_kinds.h"
#include "textui/keys.h"
#include "textui/quiet_port.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int MAX_WORKERS = 64;
// DOS handles the main thread may hold while workers run: the open group,
// its own making of a picture redone in its turn, and room to spare.
constexpr int MAIN_THREAD_HANDLES = 4;
// How far past the picture being taken the workers may go: enough to keep
// every one busy, few enough that ESC drops little work.
constexpr size_t JOBS_PER_WORKER = 2;
// The owner looks at the keyboard this often while it waits.
constexpr auto WAIT_STEP = std::chrono::milliseconds(10);

enum JobState { JOB_WAITING, JOB_WORKING, JOB_MADE, JOB_DROPPED };

// A worker's making with the port it makes through.
struct AheadMaking {
    QuietPort quiet;
    MivMaking making;
};

struct AheadJob {
    AheadPicture picture{};
    uint64_t memory = 0;
    JobState state = JOB_WAITING; // under the lock
    // From the claim until taken (made) or dropped; the owner reads its
    // percentage under the lock.
    std::unique_ptr<AheadMaking> making;
    MakingResult result{};
};

int fixed_workers = 0;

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
    return std::clamp(usable_cpus(), 1, MAX_WORKERS);
}

} // namespace

struct AheadBatch {
    std::vector<AheadJob> jobs;
    std::vector<std::thread> workers;
    MakingRequest group{};
    UiPort* owner_ui = nullptr;
    int sharing = 1;
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0;  // the next job a worker claims
    size_t taken = 0; // the job the owner waits for or takes
    size_t reach = 0; // how far past `taken` a job may be claimed
    uint64_t budget = 0;
    uint64_t held = 0; // memory of the jobs being made
    int making = 0;    // jobs being made
    std::atomic<bool> cancel{false};
};

namespace {

// Whether the next job may start now: within reach of the owner, and its
// memory free (or nothing else being made).
bool may_claim(const AheadBatch& a)
{
    if (a.next >= a.taken + a.reach) {
        return false;
    }
    const AheadJob& job = a.jobs[a.next];
    return a.making == 0 || a.held + job.memory <= a.budget;
}

// True when the MIV was made whole with nothing to show or ask.
bool make_quietly(AheadBatch& a, AheadJob& job)
{
    AheadMaking& m = *job.making;
    MakingRequest request = a.group;
    request.name = job.picture.name;
    request.kind = job.picture.kind;
    request.dir = job.picture.dir.c_str();
    bool made = false;
    try {
        job.result = make_miv(m.making, request);
        made = job.result.made == 1;
    } catch (...) {
        made = false; // made again in its turn, where the failure reaches the user
    }
    return made && !m.quiet.refused && !a.cancel.load();
}

void work(AheadBatch& a)
{
    leave_signals_to_main_thread();
    std::unique_lock<std::mutex> held(a.lock);
    for (;;) {
        a.changed.wait(held, [&] { return a.cancel || a.next >= a.jobs.size() || may_claim(a); });
        if (a.cancel || a.next >= a.jobs.size()) {
            return;
        }
        AheadJob& job = a.jobs[a.next++];
        job.state = JOB_WORKING;
        a.held += job.memory;
        ++a.making;
        job.making = std::make_unique<AheadMaking>();
        start_quiet_port(job.making->quiet, &a.cancel);
        start_making(job.making->making, job.making->quiet.port, a.sharing, false);
        held.unlock();
        bool made = make_quietly(a, job);
        held.lock();
        a.held -= job.memory;
        --a.making;
        if (!made) {
            job.making.reset();
        }
        job.state = made ? JOB_MADE : JOB_DROPPED;
        a.changed.notify_all();
    }
}

void stop_batch(AheadBatch& a)
{
    {
        std::lock_guard<std::mutex> held(a.lock);
        a.cancel = true;
    }
    a.changed.notify_all();
    for (std::thread& worker : a.workers) {
        worker.join();
    }
    a.workers.clear();
}

void stop_when_ending(void* context)
{
    stop_making_ahead(*static_cast<MakingAhead*>(context));
}

// The made MIV into the owner's places.
void hand_over(AheadJob& job, MivOutput out, PictureInfo& info)
{
    const MivMaking& m = job.making->making;
    uint8_t* pixels = out.pixels ? out.pixels : pixel_block;
    MivHeader& header = out.header ? *out.header : current_header;
    std::memcpy(pixels, m.pixels, PIXEL_BLOCK_SIZE);
    header.image_width = m.header.image_width;
    header.image_height = m.header.image_height;
    header.pic_width = m.header.pic_width;
    header.pic_height = m.header.pic_height;
    info = job.result.info;
    job.making.reset();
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

uint64_t making_memory(PicKind kind)
{
    const PictureKind* k = picture_kind(kind);
    return k ? k->making_memory : 0;
}

int running_workers(int asked, int count)
{
    return std::min({asked, count, DOS_MAX_HANDLES - MAIN_THREAD_HANDLES});
}

MakingAhead::MakingAhead(const AheadPicture* pictures, int count, const MakingRequest& group,
                         UiPort& owner_ui)
{
    int workers = running_workers(making_workers(), count);
    if (workers <= 1) {
        return;
    }
    batch = std::make_unique<AheadBatch>();
    AheadBatch& a = *batch;
    a.jobs.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        a.jobs[size_t(i)].picture = pictures[i];
        a.jobs[size_t(i)].memory = making_memory(pictures[i].kind);
    }
    a.group = group;
    a.owner_ui = &owner_ui;
    a.sharing = workers;
    a.reach = size_t(workers) * JOBS_PER_WORKER;
    a.budget = host_memory_size() / 2;
    add_ending_stop(stop_when_ending, this);
    try {
        for (int i = 0; i < workers; ++i) {
            a.workers.emplace_back(work, std::ref(a));
        }
    } catch (...) {
        // The workers that started do the batch; with none, nothing runs ahead.
    }
    if (a.workers.empty()) {
        stop_making_ahead(*this);
    }
}

MakingAhead::~MakingAhead()
{
    stop_making_ahead(*this);
}

void stop_making_ahead(MakingAhead& ahead)
{
    if (!ahead.batch) {
        return;
    }
    remove_ending_stop(stop_when_ending, &ahead);
    stop_batch(*ahead.batch);
    ahead.batch.reset();
}

AheadResult take_made_ahead(MakingAhead& ahead, int index, MivOutput out, PictureInfo& info)
{
    if (!ahead.batch || index < 0 || size_t(index) >= ahead.batch->jobs.size()) {
        return AHEAD_REDO;
    }
    AheadBatch& a = *ahead.batch;
    UiPort& ui = *a.owner_ui;
    AheadJob& job = a.jobs[size_t(index)];
    {
        std::lock_guard<std::mutex> held(a.lock);
        a.taken = size_t(index);
    }
    a.changed.notify_all();
    open_resizing_window(ui, job.picture.name);
    JobState state = JOB_WAITING;
    bool stopped = false;
    for (;;) {
        int percent = 0;
        {
            std::unique_lock<std::mutex> held(a.lock);
            state = job.state;
            if (state == JOB_WORKING && job.making) {
                percent = job.making->quiet.percent.load(std::memory_order_relaxed);
            }
        }
        port_window_percent(ui, state == JOB_MADE ? 100 : percent);
        if (port_take_key(ui) == KEY_ESC) {
            stopped = true;
            break;
        }
        if (state == JOB_MADE || state == JOB_DROPPED) {
            break;
        }
        std::unique_lock<std::mutex> held(a.lock);
        a.changed.wait_for(held, WAIT_STEP, [&] { return job.state != state; });
    }
    port_close_window(ui);
    if (stopped) {
        return AHEAD_STOPPED;
    }
    if (state == JOB_DROPPED) {
        return AHEAD_REDO;
    }
    hand_over(job, out, info);
    return AHEAD_MADE;
}
