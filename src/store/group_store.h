// The group file format and every operation on the open group's file.
#pragma once
#include <cstdint>

constexpr int MAX_MIVS = 400;
constexpr int GROUP_HEADER_SIZE = 40;
constexpr int MIV_HEADER_SIZE = 41;
constexpr int MAX_RECORD_SIZE = 60041;

enum GroupType : uint8_t { GROUP_GRAY = 0, GROUP_COLOR = 1, GROUP_DITHERED = 2 };

#pragma pack(push, 1)
struct GroupHeader {
    char magic[6]; // "KWZVL" and a zero byte
    uint8_t group_type;
    uint8_t display_mode;
    uint8_t miv_width;
    uint8_t miv_height;
    uint8_t x_displacement;
    uint8_t y_displacement;
    uint8_t text_color[3];
    uint8_t box_color[3];
    uint16_t miv_count;
    uint8_t reserved[20];
};
struct MivHeader {
    char pic_name[13];
    char disk_name[12];
    uint8_t image_width;
    uint8_t image_height;
    uint16_t pic_width;
    uint16_t pic_height;
    uint8_t reserved[10];
};
#pragma pack(pop)
static_assert(sizeof(GroupHeader) == GROUP_HEADER_SIZE);
static_assert(sizeof(MivHeader) == MIV_HEADER_SIZE);

struct OpenGroup {
    bool is_open;
    uint16_t handle;
    GroupHeader header;
    uint16_t miv_width, miv_height;
    uint32_t pixel_bytes;
    uint16_t record_size;
    uint8_t text_color[3];
    uint8_t box_color[3];
};

extern OpenGroup group;
extern MivHeader current_header;

bool open_group(const char* name);
void close_group();
void write_group_header();
void seek_record(int n);
void cut_records(int n);
bool put_record(int n);
bool get_record(int n);
bool get_miv_header(int n);
bool delete_record(int n);
bool get_raw_record(int n, uint16_t block_seg);
bool put_raw_record(int n, uint16_t block_seg);
// The group's file written anew with `count` records, order[k] being the
// record that goes to place k, beside the group file, which it then
// replaces in one step: the file is at every moment as it was or as it
// becomes. Each record passes through the far block block_seg (at least
// record_size bytes), or through current_header and the PixelBlock when
// block_seg is 0. False, with the file as it was, when a record cannot be
// read whole or the new file not written.
bool rewrite_records(const int16_t* order, int count, uint16_t block_seg);
