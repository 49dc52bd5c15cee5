// Group files and MIV records made byte for byte by tests, each field at the
// offset the format gives it, so what the store reads and writes is checked
// against bytes it did not lay out itself.
#pragma once
#include "store/group_store.h"
#include "support/machine.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Sizes the format fixes, written out here rather than taken from the store.
constexpr uint32_t GROUP_HEADER_BYTES = 40;
constexpr uint32_t MIV_HEADER_BYTES = 41;
// A record of a "gray" group of the default 72 x 54 MIVs: a byte a pixel.
constexpr uint32_t GRAY_RECORD = MIV_HEADER_BYTES + 72 * 54;
// The length of a group file of `records` records of `record` bytes each.
constexpr uint64_t group_size(uint64_t records, uint64_t record = GRAY_RECORD)
{
    return GROUP_HEADER_BYTES + records * record;
}

// The magic, the type, the MIV size and count, displacements of 10, the
// rest zero.
GroupHeader group_header(uint8_t type, uint8_t width, uint8_t height, uint16_t count);
// Bytes of one record of h's group: the MIV header and its pixels.
uint32_t miv_record_size(const GroupHeader& h);
// A MivHeader of pic_name on disk_name, the rest zero.
MivHeader miv_header(const std::string& pic_name, const std::string& disk_name);
// A record of h's size: m, then `pixels` (zeros after them), or every pixel
// byte `fill`.
std::string miv_record(const GroupHeader& h, const MivHeader& m, const std::string& pixels);
std::string miv_record(const GroupHeader& h, const MivHeader& m, char fill);

// Record i of a test group of h's MIVs, a 640 x 480 PIC whose pixels are all
// (i * 7 + 1), so both parts tell the records apart: named "<letter>.gif"
// (a, b, c, ...) on "DISK", or for groups of any size "pic<i>.gif" on
// "TESTDISK" with a PIC 640 + i wide.
std::string lettered_record(const GroupHeader& h, int i);
std::string numbered_record(const GroupHeader& h, int i);
// Which of the test records `record` is whole (of either kind), -1 for none.
int test_record_number(const GroupHeader& h, const std::string& record);

using RecordMaker = std::function<std::string(const GroupHeader& h, int i)>;
// The 40 bytes of h as a file holds them.
std::string group_header_bytes(const GroupHeader& h);
// A group file: h, then record(h, i) for each of its h.miv_count records.
std::string group_file(const GroupHeader& h, const RecordMaker& record = lettered_record);
// The header a group file starts with (zeros past the end of a short file).
GroupHeader group_header_in(const std::string& file);
// The records after the header, cut at its record size (the last one short
// when the file ends inside it).
std::vector<std::string> group_records_in(const std::string& file);

// A machine whose tests write group files on drive C:.
class GroupFileTest : public MachineTest {
  protected:
    // The file `name`: h, its records as `record` makes them, then `extra`.
    void write_group(const std::string& name, const GroupHeader& h,
                     const std::string& extra = "") const;
    uint64_t file_length(const std::string& name) const;
    GroupHeader header_in(const std::string& name) const;
    // The test record number of every record in the file, in order; -1 for
    // a record that is not exactly one of the test records.
    std::vector<int> record_numbers(const std::string& name) const;
    // Whether the file is a group whose length is exactly its counted records.
    ::testing::AssertionResult valid_group(const std::string& name) const;

    RecordMaker record = lettered_record; // what the fixture's groups hold
};
