/*
 * Checks far blocks that start on a paragraph boundary, so that a segment alone addresses them.
 * Each lies inside a larger far allocation, and the paragraph just below it records where that
 * allocation starts, which is how freeing needs only the segment.
 */
#include "platform/memory.h"
#include "platform/para_block.h"
#include "support/machine.h"

using ParaBlockTest = MachineTest;

// The block lies 17..32 bytes above the raw allocation, whose address the
// header paragraph holds; freeing gives exactly that allocation back.
TEST_F(ParaBlockTest, BlockSitsAboveItsRecordedAllocation)
{
    for (uint16_t size :
         {uint16_t(1), uint16_t(100), uint16_t(3600), uint16_t(60000), uint16_t(65535)}) {
        SCOPED_TRACE(size);
        uint32_t left = far_core_left();
        uint16_t seg = 0;
        ASSERT_TRUE(alloc_para_block(size, &seg));
        FarPtr raw{peek16(uint16_t(seg - 1), 0), peek16(uint16_t(seg - 1), 2)};
        uint32_t start = linear(raw.seg, raw.off);
        uint32_t block = linear(seg, 0);
        // A raw start of 0x20004 gives a block at 0x20020, 28 bytes above; a start already on a
        // paragraph gives the full 32.
        EXPECT_GE(block, start + 17);
        EXPECT_LE(block, start + 32);
        EXPECT_LE(block + size, start + size + 32);
        free_para_block(seg);
        EXPECT_EQ(far_core_left(), left);
    }
}

TEST_F(ParaBlockTest, BlocksDoNotOverlapAndFreeingOneKeepsTheOther)
{
    uint16_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(alloc_para_block(1000, &a));
    ASSERT_TRUE(alloc_para_block(1000, &b));
    EXPECT_GE(linear(b, 0), linear(a, 1000));
    free_para_block(a);
    ASSERT_TRUE(alloc_para_block(1000, &c));
    EXPECT_EQ(c, a);
    EXPECT_NE(peek16(uint16_t(b - 1), 0), 0);
    free_para_block(b);
    free_para_block(c);
}

TEST_F(ParaBlockTest, FailsWhenTheHeapHasNoRoom)
{
    limit_far_heap(1000);
    uint16_t seg = 0x1234;
    EXPECT_FALSE(alloc_para_block(990, &seg));
    // A failed call leaves the caller's segment as it was.
    EXPECT_EQ(seg, 0x1234);
    EXPECT_TRUE(alloc_para_block(900, &seg));
}
