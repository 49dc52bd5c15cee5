#include "support/group_files.h"
#include <cstdio>
#include <cstring>

GroupHeader test_group_header(uint8_t type, uint8_t width, uint8_t height, uint16_t count)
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

uint32_t miv_record_size(const GroupHeader& h)
{
    uint32_t pixels = uint32_t(h.miv_width) * h.miv_height * (h.group_type == GROUP_COLOR ? 2 : 1);
    return MIV_HEADER_SIZE + pixels;
}

MivHeader test_miv_header(const std::string& pic_name, const std::string& disk_name)
{
    MivHeader m{};
    snprintf(m.pic_name, sizeof m.pic_name, "%s", pic_name.c_str());
    snprintf(m.disk_name, sizeof m.disk_name, "%s", disk_name.c_str());
    return m;
}

std::string miv_record(const GroupHeader& h, const MivHeader& m, char fill)
{
    std::string bytes(reinterpret_cast<const char*>(&m), sizeof m);
    bytes.append(miv_record_size(h) - MIV_HEADER_SIZE, fill);
    return bytes;
}

std::string group_file(const GroupHeader& h, const std::function<std::string(int)>& record)
{
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    for (int i = 0; i < h.miv_count; ++i) {
        bytes += record(i);
    }
    return bytes;
}

GroupHeader group_header_in(const std::string& file)
{
    GroupHeader h{};
    memcpy(&h, file.data(), file.size() < sizeof h ? file.size() : sizeof h);
    return h;
}

std::vector<std::string> group_records_in(const std::string& file)
{
    uint32_t size = miv_record_size(group_header_in(file));
    std::vector<std::string> records;
    for (size_t at = GROUP_HEADER_SIZE; at < file.size(); at += size) {
        records.push_back(file.substr(at, size));
    }
    return records;
}
