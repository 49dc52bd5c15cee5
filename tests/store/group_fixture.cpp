#include "store/group_fixture.h"
#include "display/video_modes.h"
#include "platform/memory.h"
#include "shell/globals.h"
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
    GroupHeader h{};
    memcpy(h.magic, "KWZVL", 6);
    h.group_type = type;
    h.miv_width = width;
    h.miv_height = height;
    h.x_displacement = 10;
    h.y_displacement = 10;
    h.miv_count = count;
    return h;
}

uint32_t GroupTest::record_size_of(const GroupHeader& h)
{
    uint32_t pixels = uint32_t(h.miv_width) * h.miv_height * (h.group_type == GROUP_COLOR ? 2 : 1);
    return MIV_HEADER_SIZE + pixels;
}

std::string GroupTest::record_bytes(const GroupHeader& h, int i)
{
    MivHeader m{};
    snprintf(m.pic_name, sizeof m.pic_name, "pic%d.gif", i);
    strcpy(m.disk_name, "TESTDISK");
    m.image_width = h.miv_width;
    m.image_height = h.miv_height;
    m.pic_width = uint16_t(640 + i);
    m.pic_height = 480;
    std::string bytes(reinterpret_cast<const char*>(&m), sizeof m);
    bytes.append(record_size_of(h) - MIV_HEADER_SIZE, char((i * 7 + 1) & 0xFF));
    return bytes;
}

void GroupTest::write_group(const std::string& name, const GroupHeader& h, const std::string& extra)
{
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    for (int i = 0; i < h.miv_count; i++)
        bytes += record_bytes(h, i);
    write_file(name, bytes + extra);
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
    GroupHeader h;
    std::string bytes = read_file(name);
    memcpy(&h, bytes.data(), sizeof h);
    return h.miv_count;
}

std::vector<int> GroupTest::records_in_file(const std::string& name) const
{
    std::string bytes = read_file(name);
    GroupHeader h;
    memcpy(&h, bytes.data(), sizeof h);
    uint32_t size = record_size_of(h);
    std::vector<int> records;
    for (size_t at = GROUP_HEADER_SIZE; at < bytes.size(); at += size) {
        int i = -1;
        std::string record = bytes.substr(at, size);
        if (sscanf(record.c_str(), "pic%d.gif", &i) != 1 || record != record_bytes(h, i))
            i = -1;
        records.push_back(i);
    }
    return records;
}
