// Several threads reading pictures at once, as makings on worker threads
// do: each opens, reads and closes its own files (some by their 8.3 alias,
// in directories no one listed before) and gets exactly its own bytes, also
// while the main thread lists those directories.
#include "platform/dos.h"
#include "support/machine.h"
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int THREADS = 8;
constexpr int FILES_EACH = 24;

std::string dir_name(int t, int i)
{
    return "T" + std::to_string(t) + "_" + std::to_string(i);
}

std::string content(int t, int i)
{
    std::string bytes(6000 + 97 * i, '\0');
    for (size_t k = 0; k < bytes.size(); ++k) {
        bytes[k] = char((k * 7 + size_t(t) * 31 + size_t(i)) & 0xFF);
    }
    return bytes;
}

// The whole file through one handle, or a note of what failed.
std::string read_whole(const std::string& path)
{
    uint16_t handle = 0;
    if (int error = dos_open(path.c_str(), DOS_OPEN_READ, &handle)) {
        return "open error " + std::to_string(error);
    }
    std::string bytes;
    char block[4096];
    uint16_t done = 0;
    do {
        if (int error = dos_read(handle, block, sizeof block, &done)) {
            return "read error " + std::to_string(error);
        }
        bytes.append(block, done);
    } while (done > 0);
    if (int error = dos_close(handle)) {
        return "close error " + std::to_string(error);
    }
    return bytes;
}

// What thread t reads wrong of its files.
int read_own_files(int t)
{
    int wrong = 0;
    for (int i = 0; i < FILES_EACH; ++i) {
        std::string dir = "C:\\" + dir_name(t, i) + "\\";
        wrong += read_whole(dir + "HOLIDA~1.JPG") != content(t, i);
        wrong += read_whole(dir + "SHORT.GIF") != content(t, i + FILES_EACH);
    }
    return wrong;
}

class DosThreadsTest : public MachineTest {
  protected:
    void make_files() const
    {
        for (int t = 0; t < THREADS; ++t) {
            for (int i = 0; i < FILES_EACH; ++i) {
                make_dir(dir_name(t, i));
                // A long name: opened by its alias, which needs the directory listed.
                write_file(dir_name(t, i) + "/Holiday picture.jpeg", content(t, i));
                write_file(dir_name(t, i) + "/short.gif", content(t, i + FILES_EACH));
            }
        }
    }
};

TEST_F(DosThreadsTest, ThreadsReadTheirOwnFilesAtOnce)
{
    make_files();
    std::atomic<int> wrong{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    threads.reserve(THREADS);
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            while (ready < THREADS) {
                std::this_thread::yield();
            }
            wrong += read_own_files(t);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
    // Every handle was given back: all of them can be had again.
    std::vector<uint16_t> handles(DOS_MAX_HANDLES);
    for (uint16_t& handle : handles) {
        ASSERT_EQ(dos_open("C:\\T0_0\\SHORT.GIF", DOS_OPEN_READ, &handle), DOS_OK);
    }
    for (uint16_t handle : handles) {
        dos_close(handle);
    }
}

// The main thread lists the same directories over and over meanwhile, as
// the PIC panel may while pictures are read: the threads' look-ups share
// what a listing read, and both get what they should.
TEST_F(DosThreadsTest, ThreadsReadTheirFilesWhileDirectoriesAreListed)
{
    make_files();
    std::atomic<int> wrong{0};
    std::atomic<int> running{THREADS};
    std::vector<std::thread> threads;
    threads.reserve(THREADS);
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            wrong += read_own_files(t);
            --running;
        });
    }
    int listings = 0;
    int wrong_listings = 0;
    while (running > 0 || listings < THREADS * FILES_EACH) {
        int n = listings++ % (THREADS * FILES_EACH);
        std::string pattern = "C:\\" + dir_name(n / FILES_EACH, n % FILES_EACH) + "\\*.*";
        std::vector<std::string> names;
        dos_begin_listing();
        DosFindData dta{};
        for (int error = dos_find_first(pattern.c_str(), 0, &dta); error == DOS_OK;
             error = dos_find_next(&dta)) {
            names.emplace_back(dta.name);
        }
        dos_end_listing();
        wrong_listings += names != std::vector<std::string>{"HOLIDA~1.JPG", "SHORT.GIF"};
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrong_listings, 0);
}

} // namespace
