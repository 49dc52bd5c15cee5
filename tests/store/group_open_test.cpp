/*
 * Checks how a group file is opened, refused and read back, with files built byte for byte on the
 * host side. open_group() fills the group global with the header and the sizes derived from it,
 * and get_record() then uses these to find a record. Refused files must leave the file, the open
 * state and the last group name untouched. Most checks therefore look at both the globals and the
 * bytes on disk. The fixture closes the group that a test leaves open.
 */
#include "graphics/video_modes.h"
#include "platform/dos.h"
#include "store/group_fixture.h"
#include "store/group_store.h"
#include <cstring>
#include <filesystem>

using GroupOpenTest = GroupTest;

TEST_F(GroupOpenTest, OpensAGroupAndDerivesItsSizes)
{
    GroupHeader h = group_header(GROUP_GRAY, 72, 54, 2);
    h.text_color[0] = 200;
    h.box_color[2] = 100;
    write_group("cats.grp", h);
    ASSERT_TRUE(open_group("cats"));
    EXPECT_TRUE(group.is_open);
    EXPECT_STREQ(open_group_name, "cats");
    EXPECT_EQ(group.miv_width, 72);
    EXPECT_EQ(group.miv_height, 54);
    // Gray takes one byte per pixel, 72 x 54 = 3888; a color group takes two.
    EXPECT_EQ(group.pixel_bytes, 72u * 54);
    EXPECT_EQ(group.record_size, GRAY_RECORD);
    EXPECT_EQ(int(group.header.miv_count), 2);
    EXPECT_EQ(group.text_color[0], 200);
    EXPECT_EQ(group.box_color[2], 100);
    close_group();
    EXPECT_FALSE(group.is_open);
    // Closing clears the open state but keeps the name.
    EXPECT_STREQ(open_group_name, "cats");
}

TEST_F(GroupOpenTest, ColorRecordsLieAtTheirOffsets)
{
    GroupHeader h = group_header(GROUP_COLOR, 200, 150, 4);
    write_group("big.grp", h);
    ASSERT_TRUE(open_group("big"));
    EXPECT_EQ(group.pixel_bytes, 60000u);
    // The 60000 pixel bytes follow a record header of 41.
    EXPECT_EQ(group.record_size, 60041);

    // Mark record 3 by its first and last byte in the file itself.
    std::string bytes = read_file("big.grp");
    // Records count from 0, so the length of a group with three records is also the offset of
    // record 3. It lies beyond 3 x 60041 = 180123, too far for a 16-bit offset.
    const uint32_t at = group_size(3, 60041);
    bytes[at + 41] = 0x5A;
    // The last pixel byte is at 41 + 59999 = 60040 within the record.
    bytes[at + 60040] = char(0xA5);
    // The file changes while the group is open, so the marks can reach pixel_block through a fresh
    // read and not from data taken at the opening.
    write_file("big.grp", bytes);
    ASSERT_TRUE(get_record(3));
    EXPECT_STREQ(current_header.pic_name, "pic3.gif");
    EXPECT_EQ(pixel_block[0], 0x5A);
    EXPECT_EQ(pixel_block[59999], 0xA5);
    // The byte next to the mark keeps the record's own fill, 3 * 7 + 1 = 22; a read that is off by
    // one would miss it.
    EXPECT_EQ(pixel_block[1], (3 * 7 + 1));
    EXPECT_FALSE(get_record(4));
    EXPECT_FALSE(get_miv_header(4));
}

// A count beyond the whole records in the file is lowered to them at the
// opening (the file is not touched); the part of a record cut short is a
// stray tail, which the next change leaves behind.
TEST_F(GroupOpenTest, ACountBeyondTheRecordsOpensWithTheRecordsThere)
{
    GroupHeader h = group_header(GROUP_GRAY, 72, 54, 3);
    std::string bytes = group_header_bytes(h);
    // Two whole records and 100 bytes of a third, under a header that claims three.
    bytes += numbered_record(h, 0) + numbered_record(h, 1) + numbered_record(h, 2).substr(0, 100);
    write_file("cut.grp", bytes);
    ASSERT_TRUE(open_group("cut"));
    EXPECT_EQ(int(group.header.miv_count), 2);
    EXPECT_EQ(read_file("cut.grp"), bytes);
    EXPECT_TRUE(get_record(1));
    EXPECT_FALSE(get_miv_header(2));
    // Deleting writes the lowered count: of the two records found one remains, and the file ends
    // right after it, without the 100 stray bytes.
    EXPECT_TRUE(delete_record(0));
    EXPECT_EQ(count_in_file("cut.grp"), 1);
    EXPECT_EQ(file_length("cut.grp"), group_size(1, miv_record_size(h)));
    EXPECT_EQ(record_numbers("cut.grp"), (std::vector<int>{1}));
    close_group();

    // The file: a header of 400 and three records. Deleting one
    // makes it shorter, never longer.
    h.miv_count = MAX_MIVS;
    bytes = group_header_bytes(h);
    for (int i = 0; i < 3; i++) {
        bytes += numbered_record(h, i);
    }
    write_file("over.grp", bytes);
    ASSERT_TRUE(open_group("over"));
    EXPECT_EQ(int(group.header.miv_count), 3);
    EXPECT_TRUE(delete_record(0));
    EXPECT_EQ(file_length("over.grp"), group_size(2, miv_record_size(h)));
    EXPECT_EQ(count_in_file("over.grp"), 2);
    EXPECT_EQ(record_numbers("over.grp"), (std::vector<int>{1, 2}));
}

// hicolor is the value of any_hicolor for the case. bytes is a plain function pointer, so the
// lambdas in the table cannot capture anything.
struct BadGroup {
    const char* what;
    std::string (*bytes)();
    bool hicolor;
};

// Starts from an empty gray group that open_group() accepts and applies one change, so a refusal
// is due to that change. The six bytes copied include the zero that ends the text, which the "byte
// 5 not zero" case then spoils.
static std::string good_with(void (*change)(GroupHeader&))
{
    GroupHeader h{};
    memcpy(h.magic, "KWZVL", 6);
    h.miv_width = 72;
    h.miv_height = 54;
    change(h);
    return group_header_bytes(h);
}

// The numeric cases sit one past each limit: 400 MIVs, a width of 200 and a height of 150. The
// color case has a sound header and is refused because HiColor is off.
const BadGroup BAD_GROUPS[] = {
    {"empty file", [] { return std::string(); }, true},
    {"20 bytes", [] { return good_with([](GroupHeader&) {}).substr(0, 20); }, true},
    {"39 bytes", [] { return good_with([](GroupHeader&) {}).substr(0, 39); }, true},
    {"wrong magic", [] { return good_with([](GroupHeader& h) { h.magic[0] = 'X'; }); }, true},
    {"byte 5 not zero", [] { return good_with([](GroupHeader& h) { h.magic[5] = 'X'; }); }, true},
    {"color without HiColor",
     [] { return good_with([](GroupHeader& h) { h.group_type = GROUP_COLOR; }); }, false},
    {"group type 3", [] { return good_with([](GroupHeader& h) { h.group_type = 3; }); }, true},
    {"401 MIVs", [] { return good_with([](GroupHeader& h) { h.miv_count = 401; }); }, true},
    {"width 201", [] { return good_with([](GroupHeader& h) { h.miv_width = 201; }); }, true},
    {"height 151", [] { return good_with([](GroupHeader& h) { h.miv_height = 151; }); }, true},
    // MIVs of no pixels: a record would pass as whole with part of its
    // header, and writing its pixels (no bytes) would end the file there.
    {"width 0", [] { return good_with([](GroupHeader& h) { h.miv_width = 0; }); }, true},
    {"height 0", [] { return good_with([](GroupHeader& h) { h.miv_height = 0; }); }, true},
};

TEST_F(GroupOpenTest, RefusesBadFilesAndLeavesThemAlone)
{
    // A marker name, to show that a refused file does not replace the name of the last group.
    strcpy(open_group_name, "before");
    for (const BadGroup& bad : BAD_GROUPS) {
        SCOPED_TRACE(bad.what);
        any_hicolor = bad.hicolor;
        std::string bytes = bad.bytes();
        write_file("bad.grp", bytes);
        EXPECT_FALSE(open_group("bad"));
        EXPECT_FALSE(group.is_open);
        EXPECT_EQ(read_file("bad.grp"), bytes);
        EXPECT_STREQ(open_group_name, "before");
        // The file was closed again: it can be opened once it is good.
        write_file("bad.grp", good_with([](GroupHeader&) {}));
        // Works with any_hicolor off too, because the good file is a gray group.
        EXPECT_TRUE(open_group("bad"));
        close_group();
        // The successful opening has just set the name to "bad", so the marker is put back for the
        // next case.
        strcpy(open_group_name, "before");
    }
}

TEST_F(GroupOpenTest, ColorGroupOpensWithHiColor)
{
    write_group("c.grp", group_header(GROUP_COLOR, 100, 75, 0));
    // The same file is tried twice with nothing but the flag changed.
    any_hicolor = false;
    EXPECT_FALSE(open_group("c"));
    any_hicolor = true;
    EXPECT_TRUE(open_group("c"));
}

TEST_F(GroupOpenTest, RefusesMissingAndReadOnlyFiles)
{
    EXPECT_FALSE(open_group("none"));
    std::string bytes = group_header_bytes(group_header(GROUP_GRAY, 72, 54, 0));
    write_file("locked.grp", bytes);
    // Takes away write permission: a group is opened for changing as well, so being readable is
    // not enough.
    std::filesystem::permissions(host("locked.grp"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    EXPECT_FALSE(open_group("locked"));
    EXPECT_FALSE(group.is_open);
    EXPECT_EQ(read_file("locked.grp"), bytes);
}

TEST_F(GroupOpenTest, RefusesAPathOverEightyCharacters)
{
    // "C:\", 66 letters and a backslash make 70 characters. With "abcdefgh.grp" the path has 82
    // and is refused; with "abc.grp" it has 77 and opens.
    std::string dir(66, 'd');
    make_dir(dir);
    write_file(dir + "/abcdefgh.grp", group_header_bytes(group_header(GROUP_GRAY, 72, 54, 0)));
    write_file(dir + "/abc.grp", group_header_bytes(group_header(GROUP_GRAY, 72, 54, 0)));
    snprintf(group_path, sizeof group_path, "C:\\%s", dir.c_str());
    EXPECT_FALSE(open_group("abcdefgh"));
    EXPECT_TRUE(open_group("abc"));
}

TEST_F(GroupOpenTest, OpeningAgainReleasesTheOldHandle)
{
    write_group("a.grp", group_header(GROUP_GRAY, 72, 54, 0));
    // Opens more often than there are handles, without closing in between. If an opening left the
    // earlier handle in use, the handles would run out before the loop ends.
    for (int i = 0; i < DOS_MAX_HANDLES + 5; i++) {
        ASSERT_TRUE(open_group("a")) << i;
    }
}
