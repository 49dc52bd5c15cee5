// A decoding aside, with decodings that block until the test lets them
// go: a stop of the caller's wait answers at once, the decoding goes on
// out of sight and frees what it holds on its own thread; one that ends
// is handed back; one given up on keeps a new one waiting for room.
#include "platform/memory.h"
#include "readers/decode_aside.h"
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// A gate a decoding waits at until the test opens it.
struct Gate {
    std::mutex lock;
    std::condition_variable opened_now;
    bool opened = false;
    void open()
    {
        {
            std::lock_guard<std::mutex> held(lock);
            opened = true;
        }
        opened_now.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> held(lock);
        opened_now.wait(held, [&] { return opened; });
    }
};

// What a decoding holds; its end says on which thread it was freed.
struct Held {
    explicit Held(std::atomic<std::thread::id>* where) : freed_on(where) {}
    ~Held() { freed_on->store(std::this_thread::get_id()); }
    std::atomic<std::thread::id>* freed_on;
};

struct Waits {
    int calls = 0;
    int stop_at = 0; // the call that stops; 0 never
};

int counted_wait(void* context)
{
    Waits& w = *static_cast<Waits*>(context);
    return ++w.calls == w.stop_at ? STOPPED_BY_USER : 1;
}

int no_rows(void*, uint8_t*, uint16_t)
{
    return 1;
}

RowSink waiting_sink(Waits& waits)
{
    return RowSink{no_rows, &waits, counted_wait};
}

class DecodeAsideTest : public ::testing::Test {
  protected:
    void TearDown() override { finish_decodes_aside(); }
};

TEST_F(DecodeAsideTest, StopAnswersAtOnceAndTheDecodingIsFreedOnItsThread)
{
    Gate gate;
    std::atomic<std::thread::id> freed_on{};
    std::atomic<bool> saw_given_up{false};
    auto held = std::make_shared<Held>(&freed_on);
    AsideDecode decode = [&, held](const std::atomic<bool>& given_up) {
        gate.pass();
        saw_given_up = given_up.load();
    };
    held.reset();
    Waits waits{0, 1};
    EXPECT_EQ(decode_aside(waiting_sink(waits), 1000, decode), STOPPED_BY_USER);
    EXPECT_FALSE(decode) << "a decoding given up on stays with its thread";
    EXPECT_EQ(decodes_aside(), 1);
    EXPECT_EQ(freed_on.load(), std::thread::id{});
    gate.open();
    finish_decodes_aside();
    EXPECT_EQ(decodes_aside(), 0);
    EXPECT_TRUE(saw_given_up);
    EXPECT_NE(freed_on.load(), std::thread::id{});
    EXPECT_NE(freed_on.load(), std::this_thread::get_id());
}

TEST_F(DecodeAsideTest, DecodingThatEndsIsHandedBackWithWhatItHolds)
{
    std::atomic<std::thread::id> freed_on{};
    auto held = std::make_shared<Held>(&freed_on);
    std::weak_ptr<Held> seen = held;
    std::thread::id ran_on;
    AsideDecode decode = [&, held](const std::atomic<bool>&) {
        ran_on = std::this_thread::get_id();
    };
    held.reset();
    Waits waits{};
    ASSERT_EQ(decode_aside(waiting_sink(waits), 1000, decode), 1);
    EXPECT_NE(ran_on, std::this_thread::get_id());
    EXPECT_FALSE(seen.expired()) << "what it made must outlive the call";
    decode = nullptr;
    EXPECT_EQ(freed_on.load(), std::this_thread::get_id());
    EXPECT_EQ(decodes_aside(), 0);
}

TEST_F(DecodeAsideTest, ExceptionOfTheDecodingIsThrownToTheCaller)
{
    AsideDecode decode = [](const std::atomic<bool>&) { throw std::runtime_error("no room"); };
    Waits waits{};
    EXPECT_THROW(decode_aside(waiting_sink(waits), 1000, decode), std::runtime_error);
}

TEST_F(DecodeAsideTest, WithoutWaitTheDecodingRunsOnTheCallersThread)
{
    std::thread::id ran_on;
    AsideDecode decode = [&](const std::atomic<bool>&) { ran_on = std::this_thread::get_id(); };
    EXPECT_EQ(decode_aside(RowSink{no_rows, nullptr}, 1000, decode), 1);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST_F(DecodeAsideTest, NewDecodingWaitsForRoomAndItsWaitStillStopsIt)
{
    uint64_t all = host_memory_size() ? host_memory_size() : uint64_t(1) << 40;
    Gate gate;
    AsideDecode first = [&](const std::atomic<bool>&) { gate.pass(); };
    Waits stop_first{0, 1};
    ASSERT_EQ(decode_aside(waiting_sink(stop_first), all, first), STOPPED_BY_USER);

    bool ran = false;
    AsideDecode second = [&](const std::atomic<bool>&) { ran = true; };
    Waits stop_later{0, 3};
    EXPECT_EQ(decode_aside(waiting_sink(stop_later), all, second), STOPPED_BY_USER);
    EXPECT_EQ(stop_later.calls, 3);
    EXPECT_FALSE(ran);

    gate.open();
    finish_decodes_aside();
    Waits waits{};
    EXPECT_EQ(decode_aside(waiting_sink(waits), all, second), 1) << "room once it ended";
    EXPECT_TRUE(ran);
}

} // namespace
