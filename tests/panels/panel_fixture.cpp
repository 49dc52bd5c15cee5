#include "panels/panel_fixture.h"
#include "host/headless.h"
#include "panels/group_panel.h"
#include "panels/miv_panel.h"
#include "platform/memory.h"
#include "shell/dos_handlers.h"
#include "shell/globals.h"
#include "shell/main_loop.h"
#include "shell/setup_options.h"
#include "shell/startup.h"
#include "support/group_files.h"
#include "support/screen_text.h"
#include "textui/keys.h"
#include <cstring>
#include <deque>
#include <memory>

std::string Screen::rect(int x, int y, int width, int height) const
{
    return text_rect(rows, x, y, width, height);
}

void PanelTest::SetUp()
{
    MachineTest::SetUp();
    strcpy(group_path, "C:");
    strcpy(output_path, "C:");
    strcpy(targa_prefix, "vl");
    open_group_name[0] = 0;
    setup = SetupOptions{};
    critical_error_flag = 0;
    group = OpenGroup{};
    startup("C:\\VIMBRAL.EXE", false);
}

void PanelTest::TearDown()
{
    headless_on_wait(nullptr);
    close_group();
    MachineTest::TearDown();
}

void PanelTest::draw_panels()
{
    draw_help_box();
    set_help_frame(true);
}

void PanelTest::feed(const std::vector<int>& keys)
{
    auto left = std::make_shared<std::deque<int>>(keys.begin(), keys.end());
    headless_on_wait([this, left] {
        Screen s;
        memcpy(s.cells, far_ptr(TEXT_SCREEN_SEG), sizeof s.cells);
        for (int r = 0; r < 25; ++r) {
            s.rows.push_back(headless_row(r));
            s.text += s.rows.back() + "\n";
        }
        screens.push_back(s);
        if (!left->empty()) {
            headless_key(left->front());
            left->pop_front();
        }
    });
}

int PanelTest::run_group(std::vector<int> keys)
{
    keys.push_back(KEY_TAB);
    feed(keys);
    return run_group_panel();
}

int PanelTest::run_miv(std::vector<int> keys)
{
    keys.push_back(KEY_TAB);
    feed(keys);
    return run_miv_panel();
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

const Screen& PanelTest::screen_with(const std::string& text) const
{
    for (const Screen& s : screens) {
        if (s.has(text)) {
            return s;
        }
    }
    ADD_FAILURE() << "no screen showed " << text;
    static Screen none{};
    none.rows.assign(25, std::string(80, ' '));
    return none;
}

GroupHeader PanelTest::header(uint8_t type, uint8_t width, uint8_t height, uint16_t count)
{
    return test_group_header(type, width, height, count);
}

uint32_t PanelTest::record_size(const GroupHeader& h)
{
    return miv_record_size(h);
}

std::string PanelTest::record(const GroupHeader& h, int i)
{
    MivHeader m = test_miv_header(std::string(1, char('a' + i)) + ".gif", "DISK");
    m.image_width = h.miv_width;
    m.image_height = h.miv_height;
    m.pic_width = 640;
    m.pic_height = 480;
    return miv_record(h, m, char((i * 7 + 1) & 0xFF));
}

void PanelTest::write_group(const std::string& name, const GroupHeader& h)
{
    write_file(name, group_file(h, [&](int i) { return record(h, i); }));
}

GroupHeader PanelTest::header_in(const std::string& name) const
{
    return group_header_in(read_file(name));
}

std::string PanelTest::records_in(const std::string& name) const
{
    std::string bytes = read_file(name);
    GroupHeader h = group_header_in(bytes);
    std::string letters;
    for (const std::string& one : group_records_in(bytes)) {
        int i = one[0] - 'a';
        letters += i >= 0 && i < 26 && one == record(h, i) ? char('a' + i) : '?';
    }
    return letters;
}

::testing::AssertionResult PanelTest::valid_group(const std::string& name) const
{
    std::string bytes = read_file(name);
    if (bytes.size() < GROUP_HEADER_SIZE || memcmp(bytes.data(), "KWZVL", 6) != 0) {
        return ::testing::AssertionFailure() << name << " is not a group file";
    }
    GroupHeader h = header_in(name);
    uint64_t expected = GROUP_HEADER_SIZE + uint64_t(h.miv_count) * record_size(h);
    if (bytes.size() != expected) {
        return ::testing::AssertionFailure() << name << " is " << bytes.size() << " bytes, its "
                                             << h.miv_count << " records make " << expected;
    }
    return ::testing::AssertionSuccess();
}

bool PanelTest::exists(const std::string& name) const
{
    return std::filesystem::exists(host(name));
}
