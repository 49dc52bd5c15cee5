// A MIV making's quantizing on threads of their own beside the library's
// decoding: one per component where the CPUs allow (the three run side by
// side and a single making takes little more than the decoding), else one
// for whole rows. The rows go through in order and get exactly the indexes
// they get without the threads.
#include "readers/row_pipe.h"
#include "readers/jpeg_quantize.h"
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One component's thread, or the one that quantizes whole rows: its
// errors, its shares of each row's indexes (the indexes themselves for
// whole rows) and how many rows it has done.
struct PipePart {
    QuantizePart part{};
    std::unique_ptr<JpegQuantizer> whole; // a copy of the pipe's, for whole rows
    std::vector<int16_t> errors;
    std::vector<uint8_t> shares; // the pipe's rows
    // One row written here first and copied into `shares` whole: the walk's
    // stores then never wait on a line the owner's core holds.
    std::vector<uint8_t> own_row;
    std::atomic<size_t> done{0};
    std::thread thread;
};

} // namespace

struct RowPipe {
    const JpegQuantizer* quantizer = nullptr;
    size_t slot_bytes = 0; // room for a row as the library gives it
    size_t width = 0;      // a row's indexes
    // Rows between the decoding and the quantizing. A waiting side is woken
    // once half of them are ready for it, not for each: a wake-up costs
    // about as much as quantizing a short row.
    size_t rows = 0;
    std::vector<uint8_t> samples;
    int part_count = 0;
    PipePart parts[QUANTIZE_COMPONENTS_MAX];
    // Rows put in by the owner; rows taken by it.
    std::atomic<size_t> put{0};
    size_t taken = 0;
    // Who sleeps: the one that moves a counter wakes the other.
    std::atomic<int> parts_waiting{0};
    std::atomic<bool> owner_waits{false};
    std::atomic<size_t> owner_wants{0}; // rows done by every part
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false; // under the lock
};

namespace {

uint8_t* samples_of(RowPipe& p, size_t row)
{
    return p.samples.data() + row % p.rows * p.slot_bytes;
}

uint8_t* shares_of(RowPipe& p, const PipePart& part, size_t row)
{
    return const_cast<uint8_t*>(part.shares.data()) + row % p.rows * p.width;
}

// Rows every part has done.
size_t rows_done(const RowPipe& p)
{
    size_t done = p.parts[0].done;
    for (int i = 1; i < p.part_count; ++i) {
        done = std::min(done, p.parts[i].done.load());
    }
    return done;
}

// The shares of one more component: they add up to an index below 256, so
// eight bytes at a time add without a carry from one to the next.
void add_shares(uint8_t* sums, const uint8_t* shares, size_t width)
{
    size_t x = 0;
    for (; x + sizeof(uint64_t) <= width; x += sizeof(uint64_t)) {
        uint64_t a = 0;
        uint64_t b = 0;
        std::memcpy(&a, sums + x, sizeof a);
        std::memcpy(&b, shares + x, sizeof b);
        a += b;
        std::memcpy(sums + x, &a, sizeof a);
    }
    for (; x < width; ++x) {
        sums[x] = uint8_t(sums[x] + shares[x]);
    }
}

void wake_all(RowPipe& p)
{
    std::lock_guard<std::mutex> held(p.lock);
    p.wake.notify_all();
}

void quantize_part(RowPipe& p, PipePart& part)
{
    for (;;) {
        size_t row = part.done;
        if (row == p.put) {
            std::unique_lock<std::mutex> held(p.lock);
            ++p.parts_waiting;
            p.wake.wait(held, [&] { return p.stop || p.put != row; });
            --p.parts_waiting;
            if (p.stop) {
                return;
            }
            continue;
        }
        uint8_t* own = part.own_row.data();
        if (part.whole) {
            quantize_row(*part.whole, samples_of(p, row), own);
        } else {
            quantize_part_row(*p.quantizer, part.part, samples_of(p, row), own);
        }
        std::memcpy(shares_of(p, part, row), own, p.width);
        part.done = row + 1;
        if (p.owner_waits && rows_done(p) >= p.owner_wants) {
            wake_all(p);
        }
    }
}

// A thread per component, or one for whole rows.
bool start_parts(RowPipe& p, int threads)
{
    const JpegQuantizer& q = *p.quantizer;
    p.part_count = threads;
    for (int i = 0; i < threads; ++i) {
        PipePart& part = p.parts[i];
        part.shares.resize(p.rows * p.width);
        part.own_row.resize(p.width);
        if (threads == 1) {
            part.whole = std::make_unique<JpegQuantizer>(q);
            part.errors.resize(quantize_error_count(int(p.width), q.components));
            start_quantizer(*part.whole, int(p.width), part.errors.data());
        } else {
            part.errors.resize(p.width + 2);
            start_part(part.part, i, part.errors.data(), int(p.width));
        }
    }
    for (int i = 0; i < threads; ++i) {
        try {
            p.parts[i].thread = std::thread(quantize_part, std::ref(p), std::ref(p.parts[i]));
        } catch (...) {
            p.part_count = i; // the started ones are stopped with the pipe
            return false;
        }
    }
    return true;
}

// Threads beside the decoding's own: one per component for fast rows while
// each can have a CPU, else one, else none.
int pipe_threads(int components, int cpus, bool fast_rows)
{
    int spare = cpus - 1;
    return fast_rows && spare >= components ? components : std::min(spare, 1);
}

bool pipe_full(const RowPipe& p)
{
    return p.put - p.taken == p.rows;
}

bool take_pipe_row(RowPipe& p, bool wait, uint8_t* indexes)
{
    if (p.taken == p.put) {
        return false;
    }
    if (rows_done(p) == p.taken) {
        if (!wait) {
            return false;
        }
        size_t wanted = std::min<size_t>(p.put, p.taken + p.rows / 2);
        std::unique_lock<std::mutex> held(p.lock);
        p.owner_wants = wanted;
        p.owner_waits = true;
        p.wake.notify_all(); // parts that wait for a fuller pipe go on now
        p.wake.wait(held, [&] { return rows_done(p) >= wanted; });
        p.owner_waits = false;
    }
    size_t row = p.taken++;
    const uint8_t* first = shares_of(p, p.parts[0], row);
    std::copy(first, first + p.width, indexes);
    for (int i = 1; i < p.part_count; ++i) {
        add_shares(indexes, shares_of(p, p.parts[i], row), p.width);
    }
    return true;
}

} // namespace

RowPipe* start_row_pipe(const JpegQuantizer& quantizer, size_t width, size_t slot_bytes, int cpus,
                        bool fast_rows, size_t rows)
{
    int threads = pipe_threads(quantizer.components, cpus, fast_rows);
    if (threads < 1) {
        return nullptr;
    }
    auto p = std::unique_ptr<RowPipe>(new (std::nothrow) RowPipe);
    if (!p) {
        return nullptr;
    }
    bool started = false;
    try {
        p->quantizer = &quantizer;
        p->width = width;
        p->slot_bytes = slot_bytes;
        p->rows = std::max<size_t>(rows, 2);
        p->samples.resize(p->rows * slot_bytes);
        started = start_parts(*p, threads);
    } catch (...) {
        started = false;
    }
    if (!started) {
        stop_row_pipe(p.release()); // the rows are quantized in turn, as without threads
        return nullptr;
    }
    return p.release();
}

uint8_t* pipe_slot(RowPipe& p)
{
    return samples_of(p, p.put);
}

void put_pipe_row(RowPipe& p)
{
    p.put = p.put + 1;
    if (p.parts_waiting > 0 && p.put - rows_done(p) >= p.rows / 2) {
        wake_all(p);
    }
}

int pass_pipe_rows(RowPipe& pipe, bool last, uint8_t* indexes, uint16_t width, RowSink sink)
{
    int result = 1;
    while (result >= 0 && take_pipe_row(pipe, false, indexes)) {
        result = sink_row(sink, indexes, width);
    }
    while (result >= 0 && pipe_full(pipe) && take_pipe_row(pipe, true, indexes)) {
        result = sink_row(sink, indexes, width);
    }
    while (last && result >= 0 && take_pipe_row(pipe, true, indexes)) {
        result = sink_row(sink, indexes, width);
    }
    return result;
}

void stop_row_pipe(RowPipe* p)
{
    if (!p) {
        return;
    }
    {
        std::lock_guard<std::mutex> held(p->lock);
        p->stop = true;
    }
    p->wake.notify_all();
    for (int i = 0; i < p->part_count; ++i) {
        p->parts[i].thread.join();
    }
    delete p;
}
