/*
 * Gives each test a fresh store: test records that carry their number, HiColor allowed and no
 * group open.
 */
#include "store/group_fixture.h"
#include "graphics/video_modes.h"
#include "store/group_store.h"
#include <cstring>

void GroupTest::SetUp()
{
    GroupFileTest::SetUp();
    record = numbered_record;
    // A failure here returns at once, and the test body is then skipped.
    ASSERT_TRUE(alloc_pixel_block());
    strcpy(group_path, "C:");
    any_hicolor = true;
    group = OpenGroup{};
}

void GroupTest::TearDown()
{
    // Closed before the base class takes down its own part.
    close_group();
    GroupFileTest::TearDown();
}

void GroupTest::prepare_record(const GroupHeader& h, int i)
{
    std::string bytes = numbered_record(h, i);
    memcpy(&current_header, bytes.data(), MIV_HEADER_SIZE);
    std::copy(bytes.begin() + MIV_HEADER_SIZE, bytes.end(), pixel_block);
}
