/*
 * Prepares the machine for picture showings and answers their key waits. offer configures the
 * adapter before detecting its modes, applies the options to what was found, and paints the
 * pattern last, over the fresh text screen.
 */
#include "support/show_fixture.h"
#include "graphics/video_modes.h"
#include "host/headless.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "readers/input_buffer.h"
#include "setup/setup_options.h"
#include "textui/keys.h"

namespace {
constexpr int MAX_WAITS = 10;
}

void ShowTest::SetUp()
{
    MachineTest::SetUp();
    offer(VideoConfig{}.modes);
    ASSERT_EQ(alloc_input_buffer(), 1);
}

void ShowTest::TearDown()
{
    // The handler holds this fixture's address, so it is dropped before the fixture goes.
    headless_on_wait(nullptr);
    free_input_buffer();
    MachineTest::TearDown();
}

void ShowTest::offer(const std::vector<uint16_t>& modes)
{
    VideoConfig config;
    config.modes = modes;
    video_configure(config);
    detect_video_modes(false);
    setup = SetupOptions{1, 1, 1, 0, 1, 1, 1};
    apply_mode_options();
    start_text_ui();
    fill_screen_pattern();
}

void ShowTest::on_waits(const std::function<void(int)>& look)
{
    waits = 0;
    headless_on_wait([this, look] {
        // look gets 0 first; ten waits are answered with a space, and the eleventh records a
        // failure and sends ESC.
        look(waits++);
        // A prompt that does not take the key would wait for ever.
        if (waits > MAX_WAITS) {
            ADD_FAILURE() << "more than " << MAX_WAITS << " key waits";
            headless_key(KEY_ESC);
            return;
        }
        headless_key(' ');
    });
}
