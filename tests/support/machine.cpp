/*
 * Sets up and takes down the emulated machine a test runs on, and moves files between the host and
 * its drive C:. Each fixture gets its own temporary directory as the drive's root; the file
 * helpers resolve their paths under it, and teardown deletes it. The text screen and the pixel
 * block are not part of the basic start, so a test that needs them asks for them. Corpus lookups
 * give empty results when the files are absent, which lets callers skip.
 */
#include "support/machine.h"
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/para_block.h"
#include "platform/video.h"
#include "readers/decode_aside.h"
#include "store/group_store.h"
#include "textui/text_screen.h"
#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

void start_headless_machine(const std::filesystem::path& root, const std::string& label)
{
    reset_memory();
    dos_reset();
    dos_clear_faults();
    dos_set_drives({DriveEntry{'C', root.string(), label}});
    dos_set_current_host_dir(root.string());
    video_configure(VideoConfig{});
    headless_install();
    screen_ready = false;
}

std::filesystem::path make_temp_drive(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in the string itself, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return std::filesystem::canonical(pattern);
}

bool alloc_pixel_block()
{
    // On failure the function returns before either pointer is changed. On success both address
    // the same memory, one by bytes and one by words.
    if (!alloc_para_block(PIXEL_BLOCK_SIZE, &pixel_block_seg)) {
        return false;
    }
    pixel_block = far_ptr(pixel_block_seg);
    pixel_words = reinterpret_cast<uint16_t*>(pixel_block);
    return true;
}

void MachineTest::SetUp()
{
    root = make_temp_drive("vimbral-test");
    ASSERT_FALSE(root.empty());
    start_headless_machine(root, "TESTDISK");
}

void MachineTest::TearDown()
{
    finish_decodes_aside(); // a test's pictures given up on end with it
    dos_clear_faults();
    dos_reset();
    std::error_code error;
    // A test may have taken permissions off the root, and without write access its entries could
    // not be removed. Only the root is restored, not directories below it. The error_code
    // overloads keep a failure here from throwing.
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

bool MachineTest::copy_corpus(const std::string& corpus_relative, const std::string& name) const
{
    std::string path = corpus_file(corpus_relative);
    if (path.empty()) {
        // Also taken when the corpus is there but lacks this one file.
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    write_file(name, bytes.str());
    return true;
}

void MachineTest::start_text_ui()
{
    restore_text_mode();
    init_text_screen();
    // Set last, once the mode and the screen are in place; start_headless_machine clears it again.
    screen_ready = true;
}

std::string corpus_file(const std::string& relative)
{
    std::filesystem::path p = std::filesystem::path(VIMBRAL_CORPUS_DIR) / relative;
    return std::filesystem::exists(p) ? p.string() : "";
}

std::vector<std::filesystem::path> corpus_files(const std::string& folder,
                                                std::initializer_list<std::string> endings)
{
    std::vector<std::filesystem::path> files;
    std::string dir = corpus_file(folder);
    if (dir.empty()) {
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        for (const std::string& ending : endings) {
            // The comparison is exact, with the dot and the case: ".gif" matches a.gif but not
            // a.GIF. Subfolders are not searched.
            if (entry.path().extension() == ending) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no defined order, so sorting keeps runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}
