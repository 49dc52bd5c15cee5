/*
 * Checks the emulated real-mode memory: far allocations stay apart and end below the video window
 * at 0xA0000, freed room is handed out again, and accesses through segment 0xA000 go to video
 * memory.
 */
#include "platform/memory.h"
#include "platform/video.h"
#include "support/machine.h"

using FarHeapTest = MachineTest;

TEST_F(FarHeapTest, AllocationsDoNotOverlapAndFreeMakesRoomAgain)
{
    FarPtr a, b, c;
    ASSERT_TRUE(far_alloc(60000, &a));
    ASSERT_TRUE(far_alloc(32768, &b));
    uint32_t la = linear(a.seg, a.off), lb = linear(b.seg, b.off);
    EXPECT_TRUE(la + 60000 <= lb || lb + 32768 <= la);
    EXPECT_LT(la + 60000, 0xA0000u);
    uint32_t left = far_core_left();
    far_free(b);
    EXPECT_GT(far_core_left(), left);
    ASSERT_TRUE(far_alloc(32768, &c));
    EXPECT_EQ(linear(c.seg, c.off), lb);
}

TEST_F(FarHeapTest, RefusesWhatDoesNotFit)
{
    FarPtr p;
    EXPECT_FALSE(far_alloc(0xA0000, &p));
    limit_far_heap(1000);
    // A limit of 1000 bytes cannot give a block of 1000.
    EXPECT_FALSE(far_alloc(1000, &p));
    EXPECT_TRUE(far_alloc(900, &p));
}

TEST_F(FarHeapTest, WindowAccessLandsInVideoMemory)
{
    video.vram.assign(VIDEO_MEMORY_SIZE, 0);
    poke8(0xA000, 10, 0x5A);
    EXPECT_EQ(video.vram[10], 0x5A);
    // The flat array at 0xA000 * 16 + 10 must stay untouched.
    EXPECT_EQ(memory[0xA000A], 0);
    poke16(0xB800, 0, 0x0741);
    EXPECT_EQ(memory[0xB8000], 0x41);
    EXPECT_EQ(peek16(0xB800, 0), 0x0741);
}
