#include "shell/shell_run.h"
#include "host/headless.h"
#include "platform/memory.h"
#include "shell/dos_handlers.h"
#include "shell/globals.h"
#include "shell/setup_options.h"
#include "shell/startup.h"
#include "support/screen_text.h"
#include <cstring>

std::string Snapshot::text(int x, int y, int width, int height) const
{
    return text_rect(rows, x, y, width, height);
}

int Snapshot::active_panel() const
{
    if (ch(1, 1) == 0xC9) {
        return 1;
    }
    if (ch(23, 1) == 0xC9) {
        return 2;
    }
    if (ch(50, 1) == 0xC9) {
        return 3;
    }
    return 0;
}

Snapshot take_snapshot()
{
    Snapshot shot;
    std::memcpy(shot.cells, far_ptr(TEXT_SCREEN_SEG), sizeof shot.cells);
    for (int r = 0; r < 25; ++r) {
        shot.rows.push_back(headless_row(r));
    }
    return shot;
}

void ShellTest::SetUp()
{
    MachineTest::SetUp();
    make_dir("vimbral");
    group_path[0] = 0;
    output_path[0] = 0;
    targa_prefix[0] = 0;
    open_group_name[0] = 0;
    vesa_info_flag = false;
    setup = SetupOptions{};
    critical_error_flag = 0;
}

int ShellTest::run(const std::vector<std::string>& args, const std::vector<int>& keys)
{
    std::vector<std::string> words{PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);

    size_t next = 0;
    headless_on_wait([&] {
        shots.push_back(take_snapshot());
        if (next < keys.size()) {
            headless_key(keys[next++]);
        }
    });
    int code = -1;
    try {
        code = parse_command_line(int(words.size()), argv.data());
    } catch (const HeadlessExit& exit) {
        code = exit.code;
    } catch (const HeadlessOutOfKeys&) {
        out_of_keys = true;
    }
    headless_on_wait(nullptr);
    out = headless_take_stdout();
    return code;
}
