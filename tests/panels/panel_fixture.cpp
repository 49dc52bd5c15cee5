/*
 * Starts the program afresh for each panel test and drives its panels with scripted keys. SetUp
 * resets global state and runs the start-up; a test then writes its group files, calls draw_panels
 * to list them and open the first, and runs a panel. The screens kept during a run are searched
 * afterwards by shown and screen_with, while records_in checks the group file itself.
 */
#include "panels/panel_fixture.h"
#include "host/headless.h"
#include "panels/group_panel.h"
#include "panels/miv_panel.h"
#include "platform/memory.h"
#include "setup/setup_options.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "support/group_files.h"
#include "targa/targa.h"
#include "textui/dos_handlers.h"
#include "textui/frames.h"
#include "textui/keys.h"
#include <cstring>

// These globals outlive a test, so what the last one left in them is reset before startup runs.
void PanelTest::SetUp()
{
    GroupFileTest::SetUp();
    strcpy(group_path, "C:");
    strcpy(output_path, "C:");
    strcpy(targa_prefix, "vl");
    open_group_name[0] = 0;
    setup = SetupOptions{};
    critical_error_flag = 0;
    group = OpenGroup{};
    startup("C:\\VIMBRAL.EXE", false);
}

// A wait callback may refer to locals of the test body, which are gone by now, so it is removed
// first.
void PanelTest::TearDown()
{
    headless_on_wait(nullptr);
    close_group();
    GroupFileTest::TearDown();
}

void PanelTest::draw_panels()
{
    draw_help_box();
    set_help_frame(true);
}

int PanelTest::run_group(std::vector<int> keys)
{
    keys.push_back(KEY_TAB);
    keep_screens(screens, keys);
    return run_group_panel();
}

int PanelTest::run_miv(std::vector<int> keys)
{
    keys.push_back(KEY_TAB);
    keep_screens(screens, keys);
    return run_miv_panel();
}

void PanelTest::expect_panel_keys(int (*run_panel)(), int next, int previous)
{
    const std::pair<int, int> cases[] = {
        {KEY_TAB, next},      {KEY_RIGHT, next}, {KEY_SHIFT_TAB, previous},
        {KEY_LEFT, previous}, {KEY_ESC, 27},     {KEY_F9, 323},
        {KEY_F10, 324}};
    for (auto [key, code] : cases) {
        // No Tab is added here: the key under test must itself make the panel return.
        keep_screens(screens, {key});
        EXPECT_EQ(run_panel(), code) << key;
    }
}

bool PanelTest::shown(const std::string& text) const
{
    for (const Screen& s : screens) {
        if (s.has(text)) {
            return true;
        }
    }
    return false;
}

// The result points into `screens`, so it must not be used after that is cleared or grows.
// ADD_FAILURE does not end the test, so a miss still has to return a Screen: a static blank one,
// built once.
const Screen& PanelTest::screen_with(const std::string& text) const
{
    for (const Screen& s : screens) {
        if (s.has(text)) {
            return s;
        }
    }
    ADD_FAILURE() << "no screen showed " << text;
    static const Screen none = [] {
        Screen blank;
        blank.cells.assign(size_t(80) * 25 * 2, ' ');
        blank.rows.assign(25, std::string(80, ' '));
        return blank;
    }();
    return none;
}

void PanelTest::write_empty_groups(int n) const
{
    for (int i = 0; i < n; ++i) {
        char name[16];
        // Two digits keep the names in number order up to g99.
        snprintf(name, sizeof name, "g%02d.grp", i);
        write_group(name, group_header(GROUP_GRAY, 72, 54, 0));
    }
}

std::string PanelTest::records_in(const std::string& name) const
{
    std::string letters;
    for (int i : record_numbers(name)) {
        letters += i < 0 ? '?' : char('a' + i);
    }
    return letters;
}

bool PanelTest::exists(const std::string& name) const
{
    return std::filesystem::exists(host(name));
}
