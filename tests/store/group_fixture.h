// A machine with a PixelBlock, the group path at C: and group files written
// byte for byte by the test.
#pragma once
#include "store/group_store.h"
#include "support/machine.h"
#include <string>
#include <vector>

class GroupTest : public MachineTest {
  public:
    static GroupHeader make_header(uint8_t type, uint8_t width, uint8_t height, uint16_t count);
    static uint32_t record_size_of(const GroupHeader& h);
    // Record i of a test group: its pic_name is "pic<i>.gif", its pixels
    // all (i * 7 + 1) & 0xFF, so every record is told apart by both parts.
    static std::string record_bytes(const GroupHeader& h, int i);

  protected:
    void SetUp() override;
    void TearDown() override;

    // A group file of the header and records 0..count-1, plus extra bytes.
    void write_group(const std::string& name, const GroupHeader& h, const std::string& extra = "");
    // Fills current_header and the PixelBlock as the test record i.
    void prepare_record(const GroupHeader& h, int i);

    uint64_t file_length(const std::string& name) const;
    uint16_t count_in_file(const std::string& name) const;
    // The test record number of every record in the file, in order; -1 for
    // a record that is not exactly one of the test records.
    std::vector<int> records_in_file(const std::string& name) const;
};
