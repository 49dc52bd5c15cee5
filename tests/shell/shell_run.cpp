/*
 * Runs the whole program inside the test process, from cleared globals to captured output, with
 * the program's exit and a lack of keys both arriving as exceptions.
 */
#include "shell/shell_run.h"
#include "host/headless.h"
#include "setup/setup_options.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include "textui/dos_handlers.h"

void ShellTest::SetUp()
{
    MachineTest::SetUp();
    make_dir("vimbral");
    // Globals outlive a test within one process, so what an earlier test left in them has to go.
    group_path[0] = 0;
    output_path[0] = 0;
    targa_prefix[0] = 0;
    open_group_name[0] = 0;
    vesa_info_flag = false;
    setup = SetupOptions{};
    critical_error_flag = 0;
}

std::vector<char*> argv_of(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    return argv;
}

int ShellTest::run(const std::vector<std::string>& args, const std::vector<int>& keys)
{
    std::vector<std::string> words{PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = argv_of(words);

    keep_screens(screens, keys);
    // Stays -1 when the keys run out, as then neither a return nor an exit gives a code.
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
