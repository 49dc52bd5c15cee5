// Entry: brings the emulated PC up, picks the host and hands over to the shell.
#include "host/terminal.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "shell/startup.h"
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    try {
        machine_boot();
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
