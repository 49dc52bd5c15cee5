// The group file format and every operation on the open group's file.
#pragma once
#include "graphics/video_modes.h"
#include "platform/dos.h"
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

// The MIV headers of the open group's records as last listed (the MIV panel
// shows them), kept in step with the program's own changes. A change that
// depends on where records are (a deletion, a move) starts only when these
// are still the first records of the file, in their places.
struct RecordList {
    char group_name[13]; // the group listed; empty before any listing
    uint16_t count;
    MivHeader records[MAX_MIVS];
};

struct OpenGroup {
    bool is_open;
    uint16_t handle;
    GroupHeader header;
    uint16_t miv_width, miv_height;
    uint32_t pixel_bytes;
    uint16_t record_size;
    uint8_t text_color[3];
    uint8_t box_color[3];
    // The header as the file held it when last read or written: what tells
    // a change that another program changed the header since.
    GroupHeader file_header;
    RecordList listed;
};

extern OpenGroup group;
extern MivHeader current_header;

// The directory of the group files, and the name of the open group (without
// ".grp").
extern char group_path[PATH_MAX_DOS + 1];
extern char open_group_name[13];

// The PixelBlock: the 60000-byte far block that holds the pixels of the MIV
// being made, read, written or drawn; its segment and two views of its
// first byte. Start-up allocates it.
constexpr uint16_t PIXEL_BLOCK_SIZE = 60000;
extern uint16_t pixel_block_seg;
extern uint8_t* pixel_block;  // byte access
extern uint16_t* pixel_words; // 16-bit word access (little-endian host)

bool open_group(const char* name);
// The same for a reader that changes nothing (a file it may not write is
// opened too); writes to the group then fail.
bool open_group_to_read(const char* name);
// Lowers the open group's display mode (in the header copy) to the nearest
// usable mode of its list.
void fit_display_mode();
// The list a group type's display mode indexes (the HiColor modes for
// "color", the 256-colour ones else) and its length.
const VideoMode* type_modes(uint8_t type, int* count);
// Its first usable index from 0 upwards, -1 when there is none.
int first_usable_mode(uint8_t type);
// Whether a new group may be "color": a HiColor mode was detected and one
// of them is usable, so that it always has a mode to be shown in.
bool colour_offered();
void close_group();
// Each answers whether it did all it was asked; a caller with nothing to do
// about a failure may pass the answer over.
// The 40 header bytes from the header copy, at offset 0.
bool write_group_header();
// The file pointer to record n (a move answered with Ignore, which leaves it
// where it was, is a failure).
bool seek_record(int n);
// Ends the file behind record n - 1; false unless it ends there now (a
// shorter file is not made longer).
bool cut_records(int n);
bool put_record(int n);
// The MIV in current_header's sizes and the PixelBlock appended as the new
// last record, under its picture's 8.3 name and its disk's label (the other
// bytes of the header zero): the record "Add to group" makes. As put_record
// of -1.
bool append_miv(const char* pic_name, const char* disk_name);
bool get_record(int n);
bool get_miv_header(int n);
bool delete_record(int n);
bool get_raw_record(int n, uint16_t block_seg);
bool put_raw_record(int n, uint16_t block_seg);
// The group's records in a new order: order[k] is the record that goes to
// place k, for the first `count` records (records another program added
// since stay behind them). The file is written anew beside the group file,
// which it then replaces in one step: it is at every moment as it was or as
// it becomes. Each record passes through the far block block_seg (at least
// record_size bytes), or through current_header and the PixelBlock when
// block_seg is 0. False, with the file as it was, when a record cannot be
// read whole or the new file not written. Where the disk has no room for
// the new file, or the file has other names (hard links) that a new file
// would leave behind, the records are moved in place instead.
bool rewrite_records(const int16_t* order, int count, uint16_t block_seg);

// "gray", "color" or "dithered", as the settings dialog names the types;
// "" for a byte that is none of them.
const char* group_type_name(uint8_t type);
// A new group's header: the settings dialog's defaults ("gray", 72 x 54,
// spacing 1, black labels in grey boxes, the first display mode).
GroupHeader new_group_header();
enum GroupCreation {
    GROUP_CREATED,
    GROUP_BUSY,        // an existing file of the name is another program's to change now
    GROUP_NOT_CREATED, // nothing was made
    GROUP_NOT_WRITTEN, // made, but its header could not be written: removed again
};
// The group file at `path` made anew with `header` and no records (a file of
// that name is emptied). Not a change of the open group: it may be opened
// afterwards.
GroupCreation create_group_file(const char* path, const GroupHeader& header);

// Every change of the group file is made under its lock, so two programs
// never interleave theirs, and from the header and records as the file holds
// them then (another program's file put in its place is followed). A change
// is refused, and the user told, when another program holds the group too
// long or has moved the records listed since they were read.
// The header and every record's MIV header read into group.listed as the
// file holds them now; false when the file cannot be read. *in_place tells
// whether the records listed of this group before are all still there, in
// their places (none moved or taken out since).
bool read_group_list(bool* in_place);
// Whether the last change was refused so (its message has been shown).
bool change_refused();
// The open group's settings (displacements, display mode, colours) taken
// from `edited` into its file's header, in place; its count and the rest
// stay as the file holds them. Refused when another program changed the
// settings since they were read; false (and the header as it was) when it
// cannot be written.
bool write_group_settings(const GroupHeader& edited);
