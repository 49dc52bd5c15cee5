// The one table of picture kinds: the README's table of the pictures read
// is the table's, and the DOS names list every kind's files under the 8.3
// extensions the table says, the ones the PIC panel searches for.
#include "platform/dos.h"
#include "readers/picture_kinds.h"
#include "support/machine.h"
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The README's row of a kind: | HEIF | `.heic`, `.heif`; `.avif` | `.HEI`; `.AVF` (listed together)
// |
std::string readme_row(const PictureKind& k)
{
    std::string files, listed;
    int count = 0;
    for (const ListedExtension& e : k.extensions) {
        if (!e.listed) {
            continue;
        }
        files += count ? "; " : "";
        listed += count ? "; " : "";
        for (size_t i = 0; i < std::size(e.files) && e.files[i]; ++i) {
            files += std::string(i ? ", " : "") + "`." + e.files[i] + "`";
        }
        listed += std::string("`.") + e.listed + "`";
        ++count;
    }
    return "| " + std::string(k.name) + " | " + files + " | " + listed +
           (count > 1 ? " (listed together)" : "") + " |";
}

TEST(PictureKinds, TheReadmesTableIsTheTable)
{
    std::ifstream in(VIMBRAL_SOURCE_DIR "/README.md");
    ASSERT_TRUE(in) << "README.md";
    std::stringstream text;
    text << in.rdbuf();
    std::string readme = text.str();
    size_t table = readme.find("| Kind | Files | Listed as |");
    ASSERT_NE(table, std::string::npos);
    size_t at = table;
    for (size_t i = 0; i < PICTURE_KIND_COUNT; ++i) {
        std::string row = readme_row(PICTURE_KINDS[i]);
        size_t found = readme.find("\n" + row + "\n", at);
        EXPECT_NE(found, std::string::npos) << "in its place in the README: " << row;
        at = found == std::string::npos ? at : found + 1;
    }
}

using PictureKindNames = MachineTest;

// A file of every extension of every kind, under a long name; a search of
// each listed extension finds exactly that extension's files.
TEST_F(PictureKindNames, EveryKindsFilesAreListedUnderItsExtensions)
{
    std::set<std::string> all;
    for (size_t i = 0; i < PICTURE_KIND_COUNT; ++i) {
        for (const ListedExtension& e : PICTURE_KINDS[i].extensions) {
            for (size_t f = 0; e.listed && f < std::size(e.files) && e.files[f]; ++f) {
                write_file(std::string("a long picture name.") + e.files[f], "x");
            }
        }
    }
    size_t found_all = 0;
    for (size_t i = 0; i < PICTURE_KIND_COUNT; ++i) {
        for (const ListedExtension& e : PICTURE_KINDS[i].extensions) {
            if (!e.listed) {
                continue;
            }
            size_t files = 0;
            while (files < std::size(e.files) && e.files[files]) {
                ++files;
            }
            std::string pattern = std::string("C:\\*.") + e.listed;
            DosFindData found{};
            size_t seen = 0;
            for (int error = dos_find_first(pattern.c_str(), 0, &found); error == DOS_OK;
                 error = dos_find_next(&found)) {
                ++seen;
                EXPECT_TRUE(all.insert(found.name).second) << found.name << " listed twice";
            }
            EXPECT_EQ(seen, files) << PICTURE_KINDS[i].name << " as ." << e.listed;
            found_all += seen;
        }
    }
    DosFindData found{};
    size_t everything = 0;
    for (int error = dos_find_first("C:\\*.*", 0, &found); error == DOS_OK;
         error = dos_find_next(&found)) {
        ++everything;
    }
    EXPECT_EQ(found_all, everything) << "a file of a kind's is listed under no kind";
}

TEST(PictureKinds, EveryKindHasItsReaderAndNoneIsTwice)
{
    std::set<PicKind> kinds;
    for (size_t i = 0; i < PICTURE_KIND_COUNT; ++i) {
        const PictureKind& k = PICTURE_KINDS[i];
        EXPECT_TRUE(kinds.insert(k.kind).second) << k.name;
        EXPECT_EQ(picture_kind(k.kind), &k);
        EXPECT_TRUE(k.read_info && k.decode) << k.name;
        EXPECT_GT(k.making_memory, 0u) << k.name;
    }
    EXPECT_EQ(picture_kind(PIC_KIND_DIR), nullptr);
}

} // namespace
