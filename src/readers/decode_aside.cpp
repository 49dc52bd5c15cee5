// Whole-picture decodings on threads of their own, waited for with the
// sink's wait, and those given up on until they end.
#include "readers/decode_aside.h"
#include "platform/ending.h"
#include "platform/memory.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// How often the sink's wait is asked: ESC is answered well within 100 ms.
constexpr auto WAIT_STEP = std::chrono::milliseconds(10);
// Decodings given up on may hold a quarter of the machine's memory before
// a new one waits for them to end.
constexpr uint64_t GIVEN_UP_SHARE = 4;
constexpr uint64_t MEMORY_NOT_KNOWN = uint64_t(4) << 30;
// What a decoding given up on holds is freed no sooner than this after: a
// large free holds up the other threads' memory calls for a while, and the
// command that gave it up (workers being stopped) should be over first.
constexpr auto FREE_AFTER = std::chrono::milliseconds(200);
// A file is read for a decoding in slices of this, about a ms each.
constexpr size_t READ_SLICE = size_t(1) << 20;

// One decoding on its thread. Once it has decoded, the thread waits until
// its caller takes the decoding back or gives it up, so that what a
// decoding given up on holds is always freed there, never on the caller's
// thread, however close the two come.
struct AsideRun {
    AsideDecode decode;
    uint64_t bytes = 0;
    std::atomic<bool> given_up{false};
    // Under the lock:
    std::chrono::steady_clock::time_point given_up_at;
    bool decoded = false;
    bool taken_back = false;
    bool ended = false; // the thread is about to return: it may be joined at once
    std::exception_ptr thrown;
    std::thread thread;
};

struct Runs {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::shared_ptr<AsideRun>> running; // till joined
    uint64_t given_up_bytes = 0;                    // of those given up on, till they end
    bool ending = false;                            // all are waited for: no delay
    bool holding = false;                           // tests: none begins
    ~Runs();
};

Runs& runs()
{
    static Runs all;
    return all;
}

// Under the lock.
void give_up(Runs& all, AsideRun& run)
{
    if (!run.given_up) {
        run.given_up = true;
        run.given_up_at = std::chrono::steady_clock::now();
        all.given_up_bytes += run.bytes;
    }
}

// Takes out the runs that `pick` chooses (under the lock), to be joined.
template <typename Pick> std::vector<std::shared_ptr<AsideRun>> take_runs(Runs& all, Pick pick)
{
    std::vector<std::shared_ptr<AsideRun>> taken, kept;
    for (std::shared_ptr<AsideRun>& run : all.running) {
        (pick(*run) ? taken : kept).push_back(std::move(run));
    }
    all.running = std::move(kept);
    return taken;
}

void join_all(const std::vector<std::shared_ptr<AsideRun>>& taken)
{
    for (const std::shared_ptr<AsideRun>& run : taken) {
        if (run->thread.joinable()) {
            run->thread.join();
        }
    }
}

// Gives up on every run still there and joins them all.
void end_all(Runs& all)
{
    std::vector<std::shared_ptr<AsideRun>> taken;
    {
        std::lock_guard<std::mutex> held(all.lock);
        for (const std::shared_ptr<AsideRun>& run : all.running) {
            give_up(all, *run);
        }
        taken = take_runs(all, [](const AsideRun&) { return true; });
        all.ending = true;
    }
    all.changed.notify_all();
    join_all(taken);
    std::lock_guard<std::mutex> held(all.lock);
    all.ending = false;
}

// Nothing may run on once the program's statics go: a last net under the
// program's end, which has waited for them already.
Runs::~Runs()
{
    end_all(*this);
}

void run_aside(const std::shared_ptr<AsideRun>& run)
{
    leave_signals_to_main_thread();
    Runs& all = runs();
    {
        std::unique_lock<std::mutex> held(all.lock);
        all.changed.wait(held, [&] { return !all.holding || all.ending; });
    }
    try {
        run->decode(run->given_up);
    } catch (...) {
        run->thrown = std::current_exception();
    }
    AsideDecode left;
    std::exception_ptr thrown;
    {
        std::unique_lock<std::mutex> held(all.lock);
        run->decoded = true;
        all.changed.notify_all();
        all.changed.wait(held, [&] { return run->taken_back || run->given_up; });
        if (!run->taken_back) {
            all.changed.wait_until(held, run->given_up_at + FREE_AFTER, [&] { return all.ending; });
            left = std::move(run->decode);
            thrown = std::exchange(run->thrown, nullptr);
        }
    }
    // What a decoding given up on held goes here, off the caller's thread.
    left = nullptr;
    thrown = nullptr;
    {
        std::lock_guard<std::mutex> held(all.lock);
        if (run->given_up && !run->taken_back) {
            all.given_up_bytes -= run->bytes;
        }
        run->ended = true;
    }
    all.changed.notify_all();
}

// Joins the runs given up on whose threads have ended.
void reap(Runs& all)
{
    std::vector<std::shared_ptr<AsideRun>> ended;
    {
        std::lock_guard<std::mutex> held(all.lock);
        ended = take_runs(all, [](const AsideRun& run) { return run.ended && run.given_up; });
    }
    join_all(ended);
}

// 1 once the decodings given up on leave room for `bytes`, else the wait's
// stop.
int wait_for_room(Runs& all, const RowSink& sink, uint64_t bytes)
{
    uint64_t memory = host_memory_size();
    uint64_t room = (memory ? memory : MEMORY_NOT_KNOWN) / GIVEN_UP_SHARE;
    for (;;) {
        {
            std::unique_lock<std::mutex> held(all.lock);
            if (all.changed.wait_for(held, WAIT_STEP, [&] {
                    return all.given_up_bytes == 0 || all.given_up_bytes + bytes <= room;
                })) {
                return 1;
            }
        }
        int answer = sink.wait(sink.context);
        if (answer < 0) {
            return answer;
        }
    }
}

// Waits for the run, asking the sink's wait between steps: 1 with the
// decoding taken back once it has decoded, else the wait's stop with the
// run given up on (even when it decoded meanwhile: the stop stands).
int wait_for_run(Runs& all, const RowSink& sink, AsideRun& run, AsideDecode& decode)
{
    for (;;) {
        {
            std::unique_lock<std::mutex> held(all.lock);
            if (all.changed.wait_for(held, WAIT_STEP, [&] { return run.decoded; })) {
                if (run.given_up) {
                    return STOPPED_BY_USER; // the program's end gave it up
                }
                run.taken_back = true;
                decode = std::move(run.decode);
                all.changed.notify_all();
                return 1;
            }
        }
        int answer = sink.wait(sink.context);
        if (answer < 0) {
            {
                std::lock_guard<std::mutex> held(all.lock);
                give_up(all, run);
            }
            all.changed.notify_all();
            return answer;
        }
    }
}

const std::atomic<bool> NEVER_GIVEN_UP{false};

} // namespace

int decode_aside(const RowSink& sink, uint64_t bytes, AsideDecode& decode)
{
    if (!sink.wait) {
        decode(NEVER_GIVEN_UP);
        return 1;
    }
    Runs& all = runs();
    reap(all);
    if (int answer = wait_for_room(all, sink, bytes); answer < 0) {
        return answer;
    }
    auto run = std::make_shared<AsideRun>();
    run->decode = std::move(decode);
    run->bytes = bytes;
    {
        std::lock_guard<std::mutex> held(all.lock);
        try {
            run->thread = std::thread(run_aside, run);
            all.running.push_back(run);
        } catch (const std::system_error&) {
            // No thread to be had: decoded here, as before.
        }
    }
    if (!run->thread.joinable()) {
        decode = std::move(run->decode);
        decode(NEVER_GIVEN_UP);
        return 1;
    }
    int answer = wait_for_run(all, sink, *run, decode);
    if (answer < 0) {
        return answer; // it ends out of sight, and is joined later
    }
    bool mine = false;
    {
        std::lock_guard<std::mutex> held(all.lock);
        mine = !take_runs(all, [&](const AsideRun& r) { return &r == run.get(); }).empty();
    }
    if (mine) {
        run->thread.join(); // it ends at once: it has decoded
    }
    if (run->thrown) {
        std::rethrow_exception(run->thrown);
    }
    return 1;
}

int read_for_aside(PictureFile& file, uint8_t* to, size_t size, const RowSink& sink, size_t* got)
{
    *got = 0;
    while (*got < size) {
        size_t slice = std::min(size - *got, READ_SLICE);
        size_t read = read_picture_file(file, to + *got, slice);
        *got += read;
        if (read < slice) {
            break;
        }
        if (sink.wait && *got < size) {
            if (int answer = sink.wait(sink.context); answer < 0) {
                return answer;
            }
        }
    }
    return 1;
}

void finish_decodes_aside()
{
    end_all(runs());
}

int decodes_aside()
{
    Runs& all = runs();
    std::lock_guard<std::mutex> held(all.lock);
    int count = 0;
    for (const std::shared_ptr<AsideRun>& run : all.running) {
        count += run->ended ? 0 : 1;
    }
    return count;
}

void hold_decodes_aside(bool held)
{
    Runs& all = runs();
    {
        std::lock_guard<std::mutex> lock(all.lock);
        all.holding = held;
    }
    all.changed.notify_all();
}
