#include "store/group_fixture.h"
#include "display/video_modes.h"
#include "shell/globals.h"
#include "support/group_files.h"
#include <cstring>
#include <filesystem>

void GroupTest::SetUp()
{
    MachineTest::SetUp();
    ASSERT_TRUE(alloc_pixel_block());
    strcpy(group_path, "C:");
    any_hicolor = true;
    group = OpenGroup{};
}

void GroupTest::TearDown()
{
    close_group();
    MachineTest::TearDown();
}

GroupHeader GroupTest::make_header(uint8_t type, uint8_t width, uint8_t height, uint16_t count)
{
    return test_group_header(type, width, height, count);
}

uint32_t GroupTest::record_size_of(const GroupHeader& h)
{
    return miv_record_size(h);
}

std::string GroupTest::record_bytes(const GroupHeader& h, int i)
{
    MivHeader m = test_miv_header("pic" + std::to_string(i) + ".gif", "TESTDISK");
    m.image_width = h.miv_width;
    m.image_height = h.miv_height;
    m.pic_width = uint16_t(640 + i);
    m.pic_height = 480;
    return miv_record(h, m, char((i * 7 + 1) & 0xFF));
}

void GroupTest::write_group(const std::string& name, const GroupHeader& h, const std::string& extra)
{
    write_file(name, group_file(h, [&](int i) { return record_bytes(h, i); }) + extra);
}

void GroupTest::prepare_record(const GroupHeader& h, int i)
{
    std::string bytes = record_bytes(h, i);
    memcpy(&current_header, bytes.data(), MIV_HEADER_SIZE);
    memcpy(pixel_block, bytes.data() + MIV_HEADER_SIZE, bytes.size() - MIV_HEADER_SIZE);
}

uint64_t GroupTest::file_length(const std::string& name) const
{
    return std::filesystem::file_size(host(name));
}

uint16_t GroupTest::count_in_file(const std::string& name) const
{
    return group_header_in(read_file(name)).miv_count;
}

std::vector<int> GroupTest::records_in_file(const std::string& name) const
{
    std::string bytes = read_file(name);
    GroupHeader h = group_header_in(bytes);
    std::vector<int> records;
    for (const std::string& record : group_records_in(bytes)) {
        int i = -1;
        if (sscanf(record.c_str(), "pic%d.gif", &i) != 1 || record != record_bytes(h, i))
            i = -1;
        records.push_back(i);
    }
    return records;
}
