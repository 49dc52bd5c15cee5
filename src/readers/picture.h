// Shared picture types and access to a picture by its kind.
#pragma once
#include "readers/row_layout.h"
#include <cstdint>

using PicKind = uint8_t;
constexpr PicKind PIC_KIND_DIR = 1;
constexpr PicKind PIC_KIND_GIF = 2;
constexpr PicKind PIC_KIND_JPEG = 4;
constexpr PicKind PIC_KIND_PNG = 5;
constexpr PicKind PIC_KIND_WEBP = 6;
constexpr PicKind PIC_KIND_HEIF = 7; // HEIC, HEIF and AVIF alike

// PictureInfo's colours after a header read of a picture without a palette.
constexpr uint16_t PICTURE_COLOUR = 257;
constexpr uint16_t PICTURE_GREY = 258;

constexpr int STOPPED_BY_USER = -30;

// A JPEG or a WebP larger than this in either direction is decoded scaled down.
constexpr int MAX_PICTURE_SIDE = 4000;
// The largest side of a MIV: scaled rows keep at least this many pixels
// (or all the picture has), so any group's MIV can be made of them.
constexpr uint32_t MIV_SIDE_MAX = 200;
// The most pixels a reader holds at once where its library decodes a whole
// picture (an interlaced PNG, WebP, HEIF): 64 Mi pixels, 256 MiB as RGBA.
constexpr uint64_t MAX_HELD_PIXELS = uint64_t(1) << 26;
// The largest side PictureInfo and a MIV record can state.
constexpr uint32_t MAX_STATED_SIDE = 65535;

struct PictureInfo {
    char name[13];
    uint16_t width;
    uint16_t height;
    uint16_t colours; // table size; PICTURE_COLOUR or PICTURE_GREY without one, 0 once quantized
    uint8_t palette[256][3]; // 6-bit levels
    RowLayout layout;        // how decode_picture's rows make up the upright picture
};
// The main thread's: the PIC its readings opened last (picture_reading.h).
// A reading of its own has its own.
extern PictureInfo& picture_info;

// The picture's size as it is seen, turned upright.
uint16_t upright_width(const PictureInfo& info);
uint16_t upright_height(const PictureInfo& info);

// Where decoded rows go: each row of palette indexes, top to bottom, with
// the sink's context; `put` answers 1 to go on or a negative code to stop.
// `wait`, where there is one, is asked every few ms while a library works
// on without giving rows (it decodes the whole picture before its first
// row, readers/decode_aside.h, or reads blocks that give none), with the
// same answers: a stop leaves a whole decoding to finish out of sight.
struct RowSink {
    using Put = int (*)(void* context, uint8_t* row, uint16_t length);
    using Wait = int (*)(void* context);
    Put put = nullptr;
    void* context = nullptr;
    Wait wait = nullptr;
    constexpr RowSink() = default;
    constexpr RowSink(Put put_row, void* row_context, Wait wait_while = nullptr)
        : put(put_row), context(row_context), wait(wait_while)
    {
    }
    // A sink that keeps what it needs itself (a test's, a benchmark's).
    RowSink(int (*plain)(uint8_t* row, uint16_t length));
};

inline int sink_row(const RowSink& sink, uint8_t* row, uint16_t length)
{
    return sink.put(sink.context, row, length);
}

// What the PNG, WebP and HEIF readers hand a RowSink: palette indexes (a
// palette picture's own, else the quantizer's 256 colours), or rows of
// 8-bit red, green, blue, three bytes a pixel, for a HiColor display (the
// length still counts pixels).
enum RowForm : uint8_t { ROWS_INDEXES, ROWS_RGB };

struct PictureReading;

// Each takes the PIC's file name and kind; a kind that is no picture gives
// 0. The first two read on the main thread's reading.
int read_picture_info(const char* name, PicKind kind);
int decode_picture(const char* name, PicKind kind, RowSink sink);
int read_picture_info(PictureReading& reading, const char* name, PicKind kind);
int decode_picture(PictureReading& reading, const char* name, PicKind kind, RowSink sink);
