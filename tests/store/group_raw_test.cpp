/*
 * Copies record 2 of a three-record colour group over record 0 through a separately allocated
 * block, checking that the two shared buffers stay untouched and that index 3 fails both ways
 * without changing the file's length.
 */
#include "platform/memory.h"
#include "platform/para_block.h"
#include "store/group_fixture.h"
#include "store/group_store.h"
#include <cstring>

using GroupRawTest = GroupTest;

TEST_F(GroupRawTest, CopiesWholeRecordsWithoutTheBuffers)
{
    GroupHeader h = group_header(GROUP_COLOR, 90, 70, 3);
    write_group("r.grp", h);
    ASSERT_TRUE(open_group("r"));
    uint16_t block;
    ASSERT_TRUE(alloc_para_block(MAX_RECORD_SIZE, &block));
    // Both buffers are filled with 0xEE after the group is opened, so a stray write by either raw
    // call shows in the bytes checked below.
    memset(&current_header, 0xEE, sizeof current_header);
    memset(pixel_block, 0xEE, PIXEL_BLOCK_SIZE);

    ASSERT_TRUE(get_raw_record(2, block));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(far_ptr(block)), miv_record_size(h)),
              numbered_record(h, 2));
    EXPECT_TRUE(put_raw_record(0, block));
    EXPECT_EQ(record_numbers("r.grp"), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(uint8_t(current_header.pic_name[0]), 0xEE);
    EXPECT_EQ(pixel_block[0], 0xEE);

    EXPECT_FALSE(get_raw_record(3, block));
    EXPECT_FALSE(put_raw_record(3, block));
    EXPECT_EQ(file_length("r.grp"), group_size(3, miv_record_size(h)));
    free_para_block(block);
}
