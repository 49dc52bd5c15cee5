// Shared picture types and access to a picture by its kind.
#pragma once
#include <cstdint>

using PicKind = uint8_t;
constexpr PicKind PIC_KIND_DIR = 1;
constexpr PicKind PIC_KIND_GIF = 2;
constexpr PicKind PIC_KIND_JPEG = 4;

constexpr int STOPPED_BY_USER = -30;

struct PictureInfo {
    char name[13];
    uint16_t width;
    uint16_t height;
    uint16_t colours;
    uint8_t palette[256][3]; // 6-bit levels
};
extern PictureInfo picture_info;

// One decoded row of palette indexes; 1 goes on, a negative code stops.
using RowSink = int (*)(uint8_t* row, uint16_t length);

int read_picture_info(const char* name, PicKind kind);
int show_picture(const char* name, PicKind kind);
int decode_picture(const char* name, PicKind kind, RowSink sink);
int make_miv_for_group(const char* name, PicKind kind);
