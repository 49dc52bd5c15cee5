// A request to end (SIGTERM, SIGHUP) waits while the program holds endings,
// and comes when the last hold is released.
#include "platform/ending.h"
#include <csignal>
#include <gtest/gtest.h>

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
