// Shared picture types and access to a picture by its kind.
#pragma once
#include <cstdint>

using PicKind = uint8_t;
constexpr PicKind PIC_KIND_DIR = 1;
constexpr PicKind PIC_KIND_GIF = 2;
constexpr PicKind PIC_KIND_JPEG = 4;

constexpr int STOPPED_BY_USER = -30;

// The largest picture a MIV is made of, in either direction.
constexpr int MAX_PICTURE_SIDE = 4000;

struct PictureInfo {
    char name[13];
    uint16_t width;
    uint16_t height;
    uint16_t colours;        // table size; 257 colour JPEG, 258 grey JPEG, 0 after a JPEG decoding
    uint8_t palette[256][3]; // 6-bit levels
};
extern PictureInfo picture_info;

// One decoded row of palette indexes; 1 goes on, a negative code stops.
using RowSink = int (*)(uint8_t* row, uint16_t length);

// Each takes the PIC's file name and kind; a kind other than GIF or JPEG gives 0.
int read_picture_info(const char* name, PicKind kind);
int show_picture(const char* name, PicKind kind);
int decode_picture(const char* name, PicKind kind, RowSink sink);
// Size checks, then the maker of the open group's type; 1 when the MIV is ready.
int make_miv_for_group(const char* name, PicKind kind);
