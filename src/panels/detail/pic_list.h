// The PIC panel's list, shared by the files of the panel.
#pragma once
#include "platform/memory.h"
#include "readers/picture.h"
#include <cstdint>

constexpr int MAX_PICS = 200;
constexpr int PIC_ENTRY_SIZE = 18;

// One row of the list, in the far block of the entries.
#pragma pack(push, 1)
struct PicEntry {
    uint32_t size; // not set for directories
    PicKind kind;
    char name[13]; // lower case for PICs, as found for directories
};
#pragma pack(pop)
static_assert(sizeof(PicEntry) == PIC_ENTRY_SIZE);

constexpr uint8_t MARK_OFF = 0;
constexpr uint8_t MARK_ON = 1;
constexpr uint8_t MARK_NEVER = 2;

struct PicList {
    FarPtr entries[MAX_PICS];
    int count;
    uint8_t marks[MAX_PICS];
    int cursor, top; // kept between visits of the panel
};

extern PicList pic_list;
extern char volume_label[12];

// The list's visible rows.
constexpr int PIC_ROWS = 18;

inline PicEntry& pic_entry(int index)
{
    const FarPtr p = pic_list.entries[index];
    return *reinterpret_cast<PicEntry*>(far_ptr(p.seg, p.off));
}

// Points the entry table at a new far block; false when there is no memory.
bool alloc_pic_entries();

// Commands of the panel, each acting on the list and its cursor.
void add_to_group();
void show_pic_info();
void delete_pics();
void show_debug_info();
// Gives the entry under the cursor mark 1 when nothing is marked; true when
// it did, so the command can take the mark away again at its end.
bool mark_cursor_if_none();
int count_marked();
void unmark_cursor(bool was_marked_here);
