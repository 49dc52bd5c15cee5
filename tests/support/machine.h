// A fresh headless machine for each test, with a temporary directory as drive C:.
#pragma once
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a file or directory inside drive C:.
    std::filesystem::path host(const std::string& relative) const { return root / relative; }
    void write_file(const std::string& relative, const std::string& bytes) const;
    std::string read_file(const std::string& relative) const;
    void make_dir(const std::string& relative) const;
    // Copies a file of ../shared/corpus to `name` on drive C:; false (and
    // nothing copied) when the corpus is absent.
    bool copy_corpus(const std::string& corpus_relative, const std::string& name) const;
    // Brings the text screen up as start-up does (mode 3, init, screen ready).
    void start_text_ui();

    std::filesystem::path root;
};

// A fresh headless machine with the host directory `root` as drive C:
// (volume label `label`) and C:\ the current directory.
void start_headless_machine(const std::filesystem::path& root, const std::string& label);
// A new empty directory under /tmp for a drive ("" when none could be made).
std::filesystem::path make_temp_drive(const std::string& prefix);
// Allocates the PixelBlock and points pixel_block and pixel_words at it, as
// start-up does; false when DOS memory runs out.
bool alloc_pixel_block();

// Path of a file in ../shared/corpus, or "" when the corpus is absent.
std::string corpus_file(const std::string& relative);
// The files of a corpus folder whose names end in one of `endings`, in
// name order (none when the corpus is absent).
std::vector<std::filesystem::path> corpus_files(const std::string& folder,
                                                std::initializer_list<std::string> endings);
// Skips the current test with a clear message when the corpus is absent.
#define REQUIRE_CORPUS()                                                                           \
    do {                                                                                           \
        if (corpus_file("SOURCES.md").empty())                                                     \
            GTEST_SKIP() << "../shared/corpus is not there";                                       \
    } while (0)
