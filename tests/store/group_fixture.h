// A machine with a PixelBlock, the group path at C: and group files written
// byte for byte by the test, of numbered records (numbered_record).
#pragma once
#include "support/group_files.h"
#include <string>

class GroupTest : public GroupFileTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Fills current_header and the PixelBlock as the test record i.
    void prepare_record(const GroupHeader& h, int i);
    uint16_t count_in_file(const std::string& name) const { return header_in(name).miv_count; }
};
