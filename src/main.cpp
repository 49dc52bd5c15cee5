// Entry: brings the emulated PC up, picks the host and hands over to the shell.
#include "host/headless.h"
#include "host/terminal.h"
#include "platform/dos.h"
#include "platform/heap_policy.h"
#include "platform/machine.h"
#include "shell/command_words.h"
#include "shell/startup.h"
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifndef VIMBRAL_VERSION
#define VIMBRAL_VERSION VERSION
#endif

namespace {

// A command word runs on the headless host: it draws into the emulated
// adapter, and the word gives the keys the program waits for.
int run_word(const CommandWord& word, int argc, char** argv)
{
    headless_install();
    headless_on_wait([] { headless_key(command_word_key()); });
    WordRun run{argc, argv, "", VIMBRAL_VERSION, stdout, stderr};
    if (word.needs_home) {
        run.program = machine_program_path();
    }
    int code = WORD_FAILED;
    try {
        code = run_command_word(word, run);
    } catch (const HeadlessExit&) {
        code = WORD_FAILED; // a fatal error: its message is in what the program wrote
    }
    std::string said = headless_take_stdout();
    if (!said.empty()) {
        fprintf(stderr, "vimbral %s: %s%s", word.name, said.c_str(),
                said.back() == '\n' ? "" : "\n");
    }
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    set_heap_policy();
    try {
        machine_boot();
        if (const CommandWord* word = command_word(argc, argv)) {
            return run_word(*word, argc, argv);
        }
        terminal_install();
        std::string program = machine_program_path();
        if (program.empty()) {
            read_options(argc, argv); // a bad option still gets the usage text
            fprintf(stderr,
                    "vimbral: cannot create its data directory (set HOME or XDG_DATA_HOME)\n");
            return 1;
        }
        std::vector<char*> args(argv, argv + argc);
        args[0] = program.data();
        args.push_back(nullptr);
        return parse_command_line(argc, args.data());
    } catch (const std::exception& error) {
        // Nothing should get here; if it does, the terminal is put back first.
        terminal_restore();
        fprintf(stderr, "vimbral: %s\n", error.what());
        return 1;
    }
}
