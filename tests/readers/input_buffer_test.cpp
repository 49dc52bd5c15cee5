/*
 * Drives the buffered picture reader through its public calls: each test writes files, opens one
 * with open_input() as GIF or JPEG, and checks what read_byte(), read_bytes() and unread_byte()
 * give. The reader's state is global, so the fixture allocates the buffer before a test and closes
 * and frees it afterwards. The kind given at opening decides what comes after the data: -1 for
 * GIF, FF D9 over and over for JPEG. A disk error gives that same ending and is told apart by the
 * critical error.
 */
#include "platform/dos.h"
#include "platform/memory.h"
#include "readers/input_buffer.h"
#include "support/machine.h"
#include "textui/dos_handlers.h"
#include <cerrno>
#include <cstring>
#include <vector>

class InputBufferTest : public MachineTest {
  protected:
    // A set flag makes a GIF refill report the end of the data, so one left from an earlier test
    // would spoil the first read.
    void SetUp() override
    {
        MachineTest::SetUp();
        ASSERT_EQ(alloc_input_buffer(), 1);
        critical_error_flag = 0;
    }
    // Runs after a failed ASSERT in the test body too, so the input is closed before its buffer is
    // freed however the test ends.
    void TearDown() override
    {
        close_input();
        free_input_buffer();
        critical_error_flag = 0;
        MachineTest::TearDown();
    }
    // A file of n bytes, byte i being (i * 13 + 5) & 0xFF.
    void write_counted(const std::string& name, size_t n)
    {
        std::string bytes(n, 0);
        for (size_t i = 0; i < n; i++) {
            bytes[i] = char(counted(i));
        }
        write_file(name, bytes);
    }
    // Gives 5, 18, 31 and so on, repeating only after 256 bytes because 13 is odd: a byte lost or
    // read twice shows at once.
    static int counted(size_t i) { return int((i * 13 + 5) & 0xFF); }
    static std::vector<int> read_n(int n)
    {
        std::vector<int> got;
        got.reserve(size_t(n));
        for (int i = 0; i < n; i++) {
            got.push_back(read_byte());
        }
        return got;
    }
};

TEST_F(InputBufferTest, GifEndsWithMinusOneForever)
{
    write_file("ten.gif", "GIF89a\x01\x02\x03\x04");
    ASSERT_EQ(open_input("ten.gif", PIC_KIND_GIF), 1);
    EXPECT_EQ(read_n(14),
              (std::vector<int>{'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 4, -1, -1, -1, -1}));
}

TEST_F(InputBufferTest, JpegEndsWithEndOfImageMarkersForever)
{
    write_file("empty.jpg", "");
    ASSERT_EQ(open_input("empty.jpg", PIC_KIND_JPEG), 1);
    EXPECT_EQ(read_n(6), (std::vector<int>{0xFF, 0xD9, 0xFF, 0xD9, 0xFF, 0xD9}));
    close_input();

    write_file("two.jpg", "\xFF\xD8");
    ASSERT_EQ(open_input("two.jpg", PIC_KIND_JPEG), 1);
    EXPECT_EQ(read_n(6), (std::vector<int>{0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xD9}));
}

TEST_F(InputBufferTest, ReadsAFullBlockInOneRead)
{
    write_counted("block.gif", INPUT_READ_SIZE);
    ASSERT_EQ(open_input("block.gif", PIC_KIND_GIF), 1);
    EXPECT_EQ(read_byte(), counted(0));
    EXPECT_EQ(main_input.available, INPUT_READ_SIZE - 1);
    bool same = true;
    for (size_t i = 1; i < INPUT_READ_SIZE; i++) {
        same = same && read_byte() == counted(i);
    }
    EXPECT_TRUE(same);
    // The file ends exactly with the block, so this read needs a refill that finds nothing.
    EXPECT_EQ(read_byte(), -1);
    EXPECT_EQ(read_byte(), -1);
}

TEST_F(InputBufferTest, CrossesBlocksAndPushesBackAtTheBlockEnd)
{
    const size_t n = 2 * INPUT_READ_SIZE + 3;
    write_counted("long.jpg", n);
    ASSERT_EQ(open_input("long.jpg", PIC_KIND_JPEG), 1);
    bool same = true;
    for (size_t i = 0; i < INPUT_READ_SIZE; i++) {
        same = same && read_byte() == counted(i);
    }
    EXPECT_TRUE(same);
    // The last byte of a full block sits at offset 7FFFh.
    unread_byte(0x42);
    // The block is used up, so the pushed-back byte must come before the refill and cost no byte
    // of the second block.
    EXPECT_EQ(read_byte(), 0x42);
    for (size_t i = INPUT_READ_SIZE; i < n; i++) {
        same = same && read_byte() == counted(i);
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(read_n(2), (std::vector<int>{0xFF, 0xD9}));
}

TEST_F(InputBufferTest, PushedBackBytesComeFirstAfterARefill)
{
    write_counted("p.gif", INPUT_READ_SIZE + 10);
    ASSERT_EQ(open_input("p.gif", PIC_KIND_GIF), 1);
    for (size_t i = 0; i < INPUT_READ_SIZE; i++) {
        read_byte();
    }
    // The refill brings the second block; four bytes fit in front of it.
    EXPECT_EQ(read_byte(), counted(INPUT_READ_SIZE));
    // Bytes come back last in, first out: this one, pushed first, is read fourth.
    unread_byte(uint8_t(counted(INPUT_READ_SIZE)));
    unread_byte(0x11);
    unread_byte(0x22);
    unread_byte(0x33);
    EXPECT_EQ(read_n(6),
              (std::vector<int>{0x33, 0x22, 0x11, counted(INPUT_READ_SIZE),
                                counted(INPUT_READ_SIZE + 1), counted(INPUT_READ_SIZE + 2)}));
}

TEST_F(InputBufferTest, PushBackBeyondTheRoomStaysInTheBlock)
{
    write_file("x.gif", "abc");
    ASSERT_EQ(open_input("x.gif", PIC_KIND_GIF), 1);
    uint8_t below[16];
    memcpy(below, far_ptr(main_input.buffer_seg - 1), 16);
    read_byte();
    // One byte was read and four fit in front, so eight push-backs are more than there is room
    // for.
    for (int i = 0; i < 8; i++) {
        unread_byte(uint8_t(i));
    }
    EXPECT_EQ(memcmp(below, far_ptr(main_input.buffer_seg - 1), 16), 0);
}

TEST_F(InputBufferTest, OpeningEmptiesTheBuffer)
{
    write_file("a.gif", "aaaa");
    write_file("b.gif", "bb");
    ASSERT_EQ(open_input("a.gif", PIC_KIND_GIF), 1);
    EXPECT_EQ(read_byte(), 'a');
    // Three bytes of the first file are still unread here; they must not show up in the second.
    close_input();
    ASSERT_EQ(open_input("b.gif", PIC_KIND_GIF), 1);
    EXPECT_EQ(read_n(3), (std::vector<int>{'b', 'b', -1}));
    EXPECT_EQ(open_input("missing.gif", PIC_KIND_GIF), 0);
}

TEST_F(InputBufferTest, ReadBytesStoresTheLowBytes)
{
    write_file("r.gif", "xy");
    ASSERT_EQ(open_input("r.gif", PIC_KIND_GIF), 1);
    uint8_t dest[4] = {};
    // The count is 4 although the file holds two bytes, so it does not reveal the end; each -1 is
    // stored as FF.
    EXPECT_EQ(read_bytes(dest, 4), 4);
    EXPECT_EQ(std::vector<uint8_t>(dest, dest + 4), (std::vector<uint8_t>{'x', 'y', 0xFF, 0xFF}));
}

TEST_F(InputBufferTest, HardwareErrorEndsTheData)
{
    install_graphics_error_handler();
    write_counted("e.gif", 100);
    write_counted("e.jpg", 100);
    ASSERT_EQ(open_input("e.gif", PIC_KIND_GIF), 1);
    dos_inject_fault(DosFault{"e.gif", DosOp::READ, EIO, 0, 1, 0});
    EXPECT_EQ(read_byte(), -1);
    EXPECT_TRUE(take_critical_error());
    close_input();

    ASSERT_EQ(open_input("e.jpg", PIC_KIND_JPEG), 1);
    dos_inject_fault(DosFault{"e.jpg", DosOp::READ, EIO, 0, 1, 0});
    EXPECT_EQ(read_n(2), (std::vector<int>{0xFF, 0xD9}));
    EXPECT_TRUE(take_critical_error());
}

TEST_F(InputBufferTest, GifRefillTakesTheCriticalErrorFlag)
{
    write_counted("f.gif", 100);
    ASSERT_EQ(open_input("f.gif", PIC_KIND_GIF), 1);
    // No read has failed: the flag alone ends the data, and the refill clears it.
    critical_error_flag = 1;
    EXPECT_EQ(read_byte(), -1);
    EXPECT_EQ(critical_error_flag, 0);
}
