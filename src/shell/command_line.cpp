// The command line: options, the usage text and the check of a given directory.
#include "platform/dos.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include "textui/messages.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

bool vesa_info_flag;

namespace {

const char* const USAGE_TEXT = "Use : vimbral [-v] [-g path] [-t path] [-f filename]\n"
                               "      -v : print vesa information\n"
                               "      -g : group path\n"
                               "      -t : output Targa path\n"
                               "      -f : output Targa file prefix\n"
                               "  ";

void copy_cut(char* out, size_t size, const char* text)
{
    snprintf(out, size, "%s", text);
}

void strip_trailing_backslash(char* path)
{
    size_t length = strlen(path);
    if (length > 0 && path[length - 1] == '\\') {
        path[length - 1] = 0;
    }
}

// Without a drive and a path from its root, a path names another directory
// once the current drive or directory moves.
bool depends_on_current_dir(const char* path)
{
    if (!path[0] || path[1] != ':') {
        return true;
    }
    return path[2] != 0 && path[2] != '\\' && path[2] != '/';
}

// The directory just changed to, with its drive ("D:" for a root).
void store_current_dir(char* path)
{
    char cwd[PATH_MAX_DOS + 1] = "";
    dos_getcwd(0, cwd);
    snprintf(path, PATH_MAX_DOS + 1, "%c:%s%s", 'A' + dos_current_drive(), cwd[0] ? "\\" : "", cwd);
}

} // namespace

void print_usage()
{
    dos_printf("%s", USAGE_TEXT);
}

bool validate_path(char* path)
{
    int saved_drive = dos_current_drive();
    char saved_dir[PATH_MAX_DOS + 2] = "\\";
    dos_getcwd(0, saved_dir + 1);

    strip_trailing_backslash(path);
    if (strlen(path) == 2 && path[1] == ':') {
        strcat(path, "\\"); // a bare drive means its root
    }
    bool ok = path[0] != 0;
    if (ok && path[1] == ':') {
        int letter = toupper(static_cast<unsigned char>(path[0]));
        if (letter < 'C' || letter > 'Z') {
            ok = false; // never the floppy drives
        } else {
            dos_select_drive(letter - 'A');
            ok = dos_current_drive() == letter - 'A';
        }
    }
    if (ok && dos_chdir(path) != DOS_OK) {
        ok = false;
    }
    strip_trailing_backslash(path);
    if (ok && depends_on_current_dir(path)) {
        // The PIC panel moves the current drive and directory: keep the one
        // meant now.
        store_current_dir(path);
    }

    dos_select_drive(saved_drive);
    dos_chdir(saved_dir);
    return ok;
}

void read_options(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (!option.empty() && option[0] == '/') {
            option[0] = '-';
        }
        bool takes_value = option == "-g" || option == "-t" || option == "-f";
        const char* value = "";
        if (takes_value && i + 1 < argc) {
            value = argv[++i];
        }
        if (option == "-v") {
            vesa_info_flag = true;
        } else if (option == "-g") {
            copy_cut(group_path, sizeof group_path, value);
            if (!validate_path(group_path)) {
                fatal_error("Invalid group path specified");
            }
        } else if (option == "-t") {
            copy_cut(output_path, sizeof output_path, value);
            if (!validate_path(output_path)) {
                fatal_error("Invalid output path specified");
            }
        } else if (option == "-f") {
            copy_cut(targa_prefix, sizeof targa_prefix, value);
            if (!targa_prefix_valid(targa_prefix)) {
                fatal_error("Invalid Targa prefix specified");
            }
        } else {
            print_usage();
            dos_exit(1);
        }
    }
}

int parse_command_line(int argc, char** argv)
{
    read_options(argc, argv);
    startup(argv[0], vesa_info_flag);
    main_loop();
    shutdown();
    print_exit_banner();
    return 0;
}
