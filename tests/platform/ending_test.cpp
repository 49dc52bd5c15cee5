// A request to end (SIGTERM, SIGHUP) waits while the program holds endings,
// and comes when the last hold is released.
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/ending.h"
#include "platform/keyboard.h"
#include "support/machine.h"
#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

volatile sig_atomic_t deferred = 0;
volatile sig_atomic_t ended = 0;

// As the terminal host's handler: a held request is kept, any other ends.
void on_term(int signal_number)
{
    if (ending_deferred(signal_number)) {
        deferred = deferred + 1;
    } else {
        ended = ended + 1;
    }
}

} // namespace

TEST(Ending, ARequestWaitsForTheLastRelease)
{
    struct sigaction action {
    }, before{};
    action.sa_handler = on_term;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGTERM, &action, &before), 0);
    deferred = 0;
    ended = 0;
    hold_ending();
    hold_ending();
    raise(SIGTERM);
    EXPECT_EQ(deferred, 1);
    release_ending();
    EXPECT_EQ(ended, 0) << "one hold is left";
    release_ending();
    EXPECT_EQ(ended, 1) << "the request came at the last release";
    release_ending(); // one release too many holds nothing
    raise(SIGTERM);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(deferred, 1);
    sigaction(SIGTERM, &before, nullptr);
}

namespace {

struct Quit {};
[[noreturn]] void quit_by_throwing()
{
    throw Quit{};
}

} // namespace

using QuitRequest = MachineTest;

// The user's request to end is carried out when the program waits for a key
// with the queue empty and nothing held: a key already typed is read first,
// and a file being changed is changed to its end.
TEST_F(QuitRequest, ComesAtTheNextWaitForAKeyWithNothingHeld)
{
    set_quit_handler(quit_by_throwing);
    int waits = 0;
    headless_on_wait([&] { headless_key('a' + waits++); });
    headless_key('k');
    request_quit();
    EXPECT_EQ(bios_read_key() & 0xFF, 'k') << "a key typed before is read";
    hold_ending();
    EXPECT_EQ(bios_read_key() & 0xFF, 'a') << "no end while a change is held";
    release_ending();
    EXPECT_TRUE(quit_requested());
    EXPECT_THROW(bios_read_key(), Quit);
    EXPECT_FALSE(quit_requested());
    EXPECT_EQ(bios_read_key() & 0xFF, 'b') << "one request ends once";
    set_quit_handler(nullptr);
    request_quit();
    EXPECT_EQ(bios_read_key() & 0xFF, 'c') << "no handler: the request waits";
    set_quit_handler(quit_by_throwing);
    EXPECT_THROW(bios_read_key(), Quit);
    set_quit_handler(nullptr);
    headless_on_wait(nullptr);
}

namespace {

std::string ran;
void note_a(void*)
{
    ran += 'a';
}
void note_b(void* context)
{
    ran += *static_cast<const char*>(context);
}

} // namespace

// Work beside the main thread is stopped on the way out: the last added
// first, each once, a removed one not at all; dos_exit runs them before the
// host ends the program.
using EndingStops = MachineTest;

TEST_F(EndingStops, RunLastFirstOnceBeforeTheProgramEnds)
{
    static const char b = 'b', c = 'c';
    ran.clear();
    add_ending_stop(note_a, nullptr);
    add_ending_stop(note_b, const_cast<char*>(&b));
    add_ending_stop(note_b, const_cast<char*>(&c));
    remove_ending_stop(note_b, const_cast<char*>(&b));
    run_ending_stops();
    EXPECT_EQ(ran, "ca");
    run_ending_stops();
    EXPECT_EQ(ran, "ca") << "each runs once";

    add_ending_stop(note_a, nullptr);
    EXPECT_THROW(dos_exit(3), HeadlessExit); // the headless host's end throws
    EXPECT_EQ(ran, "caa") << "dos_exit ran the stop first";
}
