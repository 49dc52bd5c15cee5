/*
 * Builds group files byte by byte and takes them apart again, so that tests can compare what is on
 * disk with records they can recompute. A group header is followed by fixed-size records, each a
 * MIV header plus pixels, with sizes derived from the group header. The test records carry their
 * index in the name and the fill byte, which lets test_record_number recognise them after they
 * have been moved or deleted. GroupFileTest applies these functions to named files.
 */
#include "support/group_files.h"
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

void put16(std::string& bytes, size_t at, uint16_t value)
{
    // Low byte first, and one byte at a time, so odd offsets such as 27 need no alignment.
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

uint16_t get16(const std::string& bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

std::string miv_header_bytes(const MivHeader& m)
{
    // The fields fill offsets 0 to 40 without gaps; bytes not copied below would stay zero.
    std::string bytes(MIV_HEADER_BYTES, '\0');
    memcpy(&bytes[0], m.pic_name, 13);
    memcpy(&bytes[13], m.disk_name, 12);
    bytes[25] = char(m.image_width);
    bytes[26] = char(m.image_height);
    put16(bytes, 27, m.pic_width);
    put16(bytes, 29, m.pic_height);
    memcpy(&bytes[31], m.reserved, 10);
    return bytes;
}

std::string test_record(const GroupHeader& h, int i, const std::string& name,
                        const std::string& disk, uint16_t pic_width)
{
    MivHeader m = miv_header(name, disk);
    m.image_width = h.miv_width;
    m.image_height = h.miv_height;
    m.pic_width = pic_width;
    m.pic_height = 480;
    // The fill byte follows the index: record 1 is filled with 8, record 37 with 260 - 256 = 4. It
    // repeats after 256 records, so the name must tell those apart.
    return miv_record(h, m, char((i * 7 + 1) & 0xFF));
}

} // namespace

GroupHeader group_header(uint8_t type, uint8_t width, uint8_t height, uint16_t count)
{
    GroupHeader h{};
    // Six bytes take in the terminating zero after the five letters.
    memcpy(h.magic, "KWZVL", 6);
    h.group_type = type;
    h.miv_width = width;
    h.miv_height = height;
    h.x_displacement = 10;
    h.y_displacement = 10;
    h.miv_count = count;
    return h;
}

uint32_t miv_record_size(const GroupHeader& h)
{
    // A colour pixel takes two bytes: 90 x 70 gives 12600 bytes plus the header. The 32-bit
    // arithmetic matters, as 255 x 255 x 2 is 130050 and exceeds 16 bits.
    uint32_t pixels = uint32_t(h.miv_width) * h.miv_height * (h.group_type == GROUP_COLOR ? 2 : 1);
    return MIV_HEADER_BYTES + pixels;
}

MivHeader miv_header(const std::string& pic_name, const std::string& disk_name)
{
    MivHeader m{};
    // copy adds no terminator; the zeroed struct supplies it, because the last byte is left alone.
    // Longer names are cut.
    pic_name.copy(m.pic_name, sizeof m.pic_name - 1);
    disk_name.copy(m.disk_name, sizeof m.disk_name - 1);
    return m;
}

std::string miv_record(const GroupHeader& h, const MivHeader& m, const std::string& pixels)
{
    std::string bytes = miv_header_bytes(m) + pixels;
    // Short pixel data is padded with zeros and long data is cut, so the record keeps the size its
    // group demands.
    bytes.resize(miv_record_size(h), '\0');
    return bytes;
}

std::string miv_record(const GroupHeader& h, const MivHeader& m, char fill)
{
    return miv_record(h, m, std::string(miv_record_size(h) - MIV_HEADER_BYTES, fill));
}

std::string lettered_record(const GroupHeader& h, int i)
{
    // The index must be 0 to 25 to give a letter; test_record_number accepts no others.
    return test_record(h, i, std::string(1, char('a' + i)) + ".gif", "DISK", 640);
}

std::string numbered_record(const GroupHeader& h, int i)
{
    return test_record(h, i, "pic" + std::to_string(i) + ".gif", "TESTDISK", uint16_t(640 + i));
}

int test_record_number(const GroupHeader& h, const std::string& record)
{
    // Reads a candidate index from the name, then rebuilds that record and compares all bytes. A
    // single changed pixel or header byte therefore gives -1, not the index.
    int i = -1;
    // Matches a one-character name with its terminator: "c.gif" gives 2. Numbered names cannot
    // match, as their second character is 'i'.
    if (record.size() > 5 && record.compare(1, 5, std::string(".gif\0", 5)) == 0) {
        i = record[0] - 'a';
        return i >= 0 && i < 26 && record == lettered_record(h, i) ? i : -1;
    }
    // sscanf returns 1 as soon as the number is read, even when ".gif" does not follow; the full
    // comparison settles it.
    if (sscanf(record.c_str(), "pic%d.gif", &i) == 1 && i >= 0 && record == numbered_record(h, i)) {
        return i;
    }
    return -1;
}

std::string group_header_bytes(const GroupHeader& h)
{
    std::string bytes(GROUP_HEADER_BYTES, '\0');
    memcpy(&bytes[0], h.magic, 6);
    bytes[6] = char(h.group_type);
    bytes[7] = char(h.display_mode);
    bytes[8] = char(h.miv_width);
    bytes[9] = char(h.miv_height);
    bytes[10] = char(h.x_displacement);
    bytes[11] = char(h.y_displacement);
    memcpy(&bytes[12], h.text_color, 3);
    memcpy(&bytes[15], h.box_color, 3);
    put16(bytes, 18, h.miv_count);
    // The reserved bytes end the header at offset 40, where record 0 begins.
    memcpy(&bytes[20], h.reserved, 20);
    return bytes;
}

std::string group_file(const GroupHeader& h, const RecordMaker& record)
{
    std::string bytes = group_header_bytes(h);
    for (int i = 0; i < h.miv_count; ++i) {
        bytes += record(h, i);
    }
    return bytes;
}

GroupHeader group_header_in(const std::string& file)
{
    std::string bytes = file.substr(0, GROUP_HEADER_BYTES);
    // A file shorter than the header reads as if zeros followed, which keeps the fixed offsets
    // below in range. The magic is copied, not checked.
    bytes.resize(GROUP_HEADER_BYTES, '\0');
    GroupHeader h{};
    memcpy(h.magic, &bytes[0], 6);
    h.group_type = uint8_t(bytes[6]);
    h.display_mode = uint8_t(bytes[7]);
    h.miv_width = uint8_t(bytes[8]);
    h.miv_height = uint8_t(bytes[9]);
    h.x_displacement = uint8_t(bytes[10]);
    h.y_displacement = uint8_t(bytes[11]);
    memcpy(h.text_color, &bytes[12], 3);
    memcpy(h.box_color, &bytes[15], 3);
    h.miv_count = get16(bytes, 18);
    memcpy(h.reserved, &bytes[20], 20);
    return h;
}

std::vector<std::string> group_records_in(const std::string& file)
{
    uint32_t size = miv_record_size(group_header_in(file));
    std::vector<std::string> records;
    // Cuts up to the end of the file and ignores the header's count, so uncounted bytes show up
    // too. Two gray 72 x 54 records and 10 stray bytes give pieces of 3929, 3929 and 10 bytes. The
    // size includes the MIV header, so the loop advances even for a zeroed group header.
    for (size_t at = GROUP_HEADER_BYTES; at < file.size(); at += size) {
        records.push_back(file.substr(at, size));
    }
    return records;
}

void GroupFileTest::write_group(const std::string& name, const GroupHeader& h,
                                const std::string& extra) const
{
    // The extra bytes follow the counted records and leave the header's count unchanged.
    write_file(name, group_file(h, record) + extra);
}

uint64_t GroupFileTest::file_length(const std::string& name) const
{
    return std::filesystem::file_size(host(name));
}

GroupHeader GroupFileTest::header_in(const std::string& name) const
{
    return group_header_in(read_file(name));
}

std::vector<int> GroupFileTest::record_numbers(const std::string& name) const
{
    std::string bytes = read_file(name);
    GroupHeader h = group_header_in(bytes);
    std::vector<int> numbers;
    for (const std::string& one : group_records_in(bytes)) {
        // A damaged or partial record keeps its place in the list as -1.
        numbers.push_back(test_record_number(h, one));
    }
    return numbers;
}

::testing::AssertionResult GroupFileTest::valid_group(const std::string& name) const
{
    std::string bytes = read_file(name);
    // The length is tested first, so the header can be read in full afterwards. The explicit 6
    // includes the zero byte in the comparison.
    if (bytes.size() < GROUP_HEADER_BYTES || bytes.compare(0, 6, std::string("KWZVL\0", 6)) != 0) {
        return ::testing::AssertionFailure() << name << " is not a group file";
    }
    GroupHeader h = group_header_in(bytes);
    // Only the magic and the total length are judged; the records' contents are left to
    // record_numbers.
    uint64_t expected = group_size(h.miv_count, miv_record_size(h));
    if (bytes.size() != expected) {
        return ::testing::AssertionFailure() << name << " is " << bytes.size() << " bytes, its "
                                             << h.miv_count << " records make " << expected;
    }
    return ::testing::AssertionSuccess();
}
