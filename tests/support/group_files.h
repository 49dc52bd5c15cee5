// Group files and MIV records made byte for byte by tests, so what the store
// reads and writes is checked against bytes it did not make itself.
#pragma once
#include "store/group_store.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The magic, the type, the MIV size and count, displacements of 10, the
// rest zero.
GroupHeader test_group_header(uint8_t type, uint8_t width, uint8_t height, uint16_t count);
// Bytes of one record of h's group: the MIV header and its pixels.
uint32_t miv_record_size(const GroupHeader& h);
// A MivHeader of pic_name on disk_name, the rest zero.
MivHeader test_miv_header(const std::string& pic_name, const std::string& disk_name);
// A record of h's size: m, then every pixel byte `fill`.
std::string miv_record(const GroupHeader& h, const MivHeader& m, char fill);
// A group file: h, then record(i) for each of its h.miv_count records.
std::string group_file(const GroupHeader& h, const std::function<std::string(int)>& record);
// The header a group file starts with (zeros past the end of a short file).
GroupHeader group_header_in(const std::string& file);
// The records after the header, cut at its record size (the last one short
// when the file ends inside it).
std::vector<std::string> group_records_in(const std::string& file);
