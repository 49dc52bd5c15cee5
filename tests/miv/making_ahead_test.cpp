// The workers that make MIVs ahead: how many run, and that they are owned
// by the scope that starts them, which stops and joins them however it ends,
// as the program's end does first when it comes before.
#include "miv/group_miv.h"
#include "miv/making_ahead.h"
#include "miv/miv_fixture.h"
#include "platform/dos.h"
#include "platform/ending.h"
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using MakingAheadTest = MivFileTest;

// Threads of this process now, once a thread has been started (a sanitizer
// starts one of its own with the first).
size_t thread_count()
{
    static const bool warmed = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmed;
    size_t n = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

TEST(RunningWorkers, NoMoreThanThePicturesNorThanTheDosHandlesAllow)
{
    struct Case {
        int asked, count, running;
    };
    // The main thread keeps four of the twenty handles for itself.
    const Case cases[] = {{64, 100, 16}, {16, 100, 16}, {8, 100, 8}, {8, 3, 3}, {1, 100, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(running_workers(c.asked, c.count), c.running) << c.asked << " for " << c.count;
    }
    EXPECT_LE(running_workers(64, 100) + 4, DOS_MAX_HANDLES);
}

// The CPUs the process may run on, not the machine's; VIMBRAL_WORKERS says
// otherwise when it is 1 to 64.
TEST(MakingWorkers, FollowTheCpusThisProcessMayUseUnlessVimbralWorkersSays)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    unsetenv("VIMBRAL_WORKERS");
    EXPECT_EQ(making_workers(), std::min(CPU_COUNT(&all), 64));
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(making_workers(), 1);
    const std::pair<const char*, int> settings[] = {{"5", 5}, {"64", 64}, {"65", 1},
                                                    {"0", 1}, {"x", 1},   {"", 1}};
    for (const auto& [text, workers] : settings) {
        setenv("VIMBRAL_WORKERS", text, 1);
        EXPECT_EQ(making_workers(), workers) << "VIMBRAL_WORKERS=" << text;
    }
    unsetenv("VIMBRAL_WORKERS");
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

class AheadScopeTest : public MakingAheadTest {
  protected:
    void SetUp() override
    {
        MakingAheadTest::SetUp();
        group.header.group_type = GROUP_COLOR;
        std::string gif = gif_file(1200, 900, false);
        for (int i = 0; i < 24; ++i) {
            AheadPicture p{};
            snprintf(p.name, sizeof p.name, "P%02d.GIF", i);
            p.kind = PIC_KIND_GIF;
            write_file(std::string(p.name), gif);
            pictures.push_back(p);
        }
        set_making_workers(8);
    }
    void TearDown() override
    {
        set_making_workers(0);
        MakingAheadTest::TearDown();
    }
    std::vector<AheadPicture> pictures;
};

// Whichever way the scope is left, no worker is running after it; the first
// MIV taken is the one made in its turn.
TEST_F(AheadScopeTest, TheWorkersEndWithTheirScopeHoweverItEnds)
{
    size_t before = thread_count();
    ASSERT_EQ(make_miv_for_group("P00.GIF", PIC_KIND_GIF), 1);
    std::string made_in_turn(reinterpret_cast<char*>(pixel_block), PIXEL_BLOCK_SIZE);
    {
        MakingAhead ahead(pictures.data(), int(pictures.size()), group_making_request("", 0));
        EXPECT_GT(thread_count(), before);
        std::memset(pixel_block, STALE, PIXEL_BLOCK_SIZE);
        ASSERT_EQ(take_made_ahead(ahead, 0), AHEAD_MADE);
        EXPECT_TRUE(std::string(reinterpret_cast<char*>(pixel_block), PIXEL_BLOCK_SIZE) ==
                    made_in_turn);
    }
    EXPECT_EQ(thread_count(), before) << "left in order";
    try {
        MakingAhead ahead(pictures.data(), int(pictures.size()), group_making_request("", 0));
        throw std::runtime_error("the command failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(thread_count(), before) << "left by an exception";
}

// The program's end stops them first, before it destroys anything: what is
// left in the scope takes nothing more.
TEST_F(AheadScopeTest, TheProgramsEndStopsTheWorkersFirst)
{
    size_t before = thread_count();
    MakingAhead ahead(pictures.data(), int(pictures.size()), group_making_request("", 0));
    EXPECT_GT(thread_count(), before);
    run_ending_stops();
    EXPECT_EQ(thread_count(), before);
    EXPECT_EQ(take_made_ahead(ahead, 1), AHEAD_REDO);
}

} // namespace
