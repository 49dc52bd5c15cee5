// A MIV making's quantizing on a thread of its own, beside the library's
// decoding: the two take about as long on a photo, so a single making
// takes little more than the decoding. The rows go through in order and
// get exactly the indexes they get without the thread.
#include "readers/jpeg_hooks.h"
#include "readers/jpeg_quantize.h"
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Rows between the decoding and the quantizing.
constexpr size_t PIPE_ROWS = 32;

} // namespace

struct RowPipe {
    JpegQuantizer* quantizer = nullptr;
    size_t slot_bytes = 0; // room for a row as the library gives it
    size_t width = 0;      // a row's indexes
    std::vector<uint8_t> samples;
    std::vector<uint8_t> indexes;
    // Rows put in by the owner, quantized by the thread, taken by the owner.
    std::atomic<size_t> put{0};
    std::atomic<size_t> quantized{0};
    size_t taken = 0;
    // Who sleeps: the one that moves a counter wakes the other.
    std::atomic<bool> thread_waits{false};
    std::atomic<bool> owner_waits{false};
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false; // under the lock
    std::thread thread;
};

namespace {

uint8_t* samples_of(RowPipe& p, size_t row)
{
    return p.samples.data() + row % PIPE_ROWS * p.slot_bytes;
}

uint8_t* indexes_of(RowPipe& p, size_t row)
{
    return p.indexes.data() + row % PIPE_ROWS * p.width;
}

void wake_up(RowPipe& p, const std::atomic<bool>& waits)
{
    if (waits) {
        std::lock_guard<std::mutex> held(p.lock);
        p.wake.notify_all();
    }
}

void quantize_rows(RowPipe& p)
{
    for (;;) {
        size_t row = p.quantized;
        if (row == p.put) {
            std::unique_lock<std::mutex> held(p.lock);
            p.thread_waits = true;
            p.wake.wait(held, [&] { return p.stop || p.put != row; });
            p.thread_waits = false;
            if (p.stop) {
                return;
            }
            continue;
        }
        quantize_row(*p.quantizer, samples_of(p, row), indexes_of(p, row));
        p.quantized = row + 1;
        wake_up(p, p.owner_waits);
    }
}

} // namespace

bool start_row_pipe(JpegRun& run, JpegQuantizer& quantizer, size_t width, size_t slot_bytes)
{
    auto p = std::unique_ptr<RowPipe>(new (std::nothrow) RowPipe);
    if (!p) {
        return false;
    }
    try {
        p->quantizer = &quantizer;
        p->width = width;
        p->slot_bytes = slot_bytes;
        p->samples.resize(PIPE_ROWS * slot_bytes);
        p->indexes.resize(PIPE_ROWS * width);
        p->thread = std::thread(quantize_rows, std::ref(*p));
    } catch (...) {
        return false; // the rows are quantized in turn, as without a thread
    }
    run.pipe = p.release();
    return true;
}

bool pipe_full(const RowPipe& p)
{
    return p.put - p.taken == PIPE_ROWS;
}

uint8_t* pipe_slot(RowPipe& p)
{
    return samples_of(p, p.put);
}

void put_pipe_row(RowPipe& p)
{
    p.put = p.put + 1;
    wake_up(p, p.thread_waits);
}

const uint8_t* next_pipe_row(RowPipe& p, bool wait)
{
    if (p.taken == p.put) {
        return nullptr;
    }
    if (p.quantized == p.taken) {
        if (!wait) {
            return nullptr;
        }
        std::unique_lock<std::mutex> held(p.lock);
        p.owner_waits = true;
        p.wake.wait(held, [&] { return p.quantized != p.taken; });
        p.owner_waits = false;
    }
    return indexes_of(p, p.taken++);
}

void stop_row_pipe(JpegRun& run)
{
    RowPipe* p = std::exchange(run.pipe, nullptr);
    if (!p) {
        return;
    }
    {
        std::lock_guard<std::mutex> held(p->lock);
        p->stop = true;
    }
    p->wake.notify_all();
    p->thread.join();
    delete p;
}
