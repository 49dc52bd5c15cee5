// Start of the emulated PC and the program's home directory.
#include "platform/machine.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/video.h"
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

void machine_boot()
{
    reset_memory();
    dos_reset();
    dos_init_host_drives();
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) {
        dos_set_current_host_dir(cwd);
    }
    video_configure(VideoConfig{});
}

std::string machine_program_path()
{
    std::filesystem::path home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        home = std::filesystem::path(xdg) / "vimbral";
    } else if (const char* user_home = std::getenv("HOME"); user_home && *user_home) {
        home = std::filesystem::path(user_home) / ".local" / "share" / "vimbral";
    } else {
        return "";
    }
    // Every call takes an error code: an unreadable or odd HOME must end in
    // the caller's clear message, never in an exception.
    std::error_code error;
    std::filesystem::create_directories(home, error);
    if (!std::filesystem::is_directory(home, error)) {
        return "";
    }
    std::string real = std::filesystem::canonical(home, error).string();
    if (error) {
        return "";
    }
    dos_keep_aliases_in(real);
    std::string dos_home = dos_path_of_host(real);
    // The program finds its files through this DOS path: it must lead back.
    if (dos_home.empty() || dos_host_path_of(dos_home.c_str()) != real) {
        return "";
    }
    return dos_home + "\\VIMBRAL.EXE";
}
