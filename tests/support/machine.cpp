#include "support/machine.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "shell/globals.h"
#include "textui/text_screen.h"
#include <fstream>
#include <sstream>
#include <unistd.h>

void MachineTest::SetUp()
{
    char pattern[] = "/tmp/vimbral-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = std::filesystem::canonical(pattern);
    reset_memory();
    dos_reset();
    dos_clear_faults();
    dos_set_drives({DriveEntry{'C', root.string(), "TESTDISK"}});
    dos_set_current_host_dir(root.string());
    video_configure(VideoConfig{});
    headless_install();
    screen_ready = false;
}

void MachineTest::TearDown()
{
    dos_clear_faults();
    dos_reset();
    std::error_code error;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(root, error);
}

void MachineTest::write_file(const std::string& relative, const std::string& bytes) const
{
    std::filesystem::create_directories(host(relative).parent_path());
    std::ofstream out(host(relative), std::ios::binary);
    out << bytes;
}

std::string MachineTest::read_file(const std::string& relative) const
{
    std::ifstream in(host(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void MachineTest::make_dir(const std::string& relative) const
{
    std::filesystem::create_directories(host(relative));
}

void MachineTest::start_text_ui()
{
    restore_text_mode();
    init_text_screen();
    screen_ready = true;
}

std::string corpus_file(const std::string& relative)
{
    std::filesystem::path p = std::filesystem::path(VIMBRAL_CORPUS_DIR) / relative;
    return std::filesystem::exists(p) ? p.string() : "";
}
