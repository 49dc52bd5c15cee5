// The PIC panel's list, shared by the files of the panel.
#pragma once
#include "panels/detail/panel_list.h"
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

// The list: its entries (far pointers into the entries' block), their marks
// (a directory's is MARK_NEVER) and the panel's position in it.
extern FarPtr pic_entries[MAX_PICS];
extern uint8_t pic_marks[MAX_PICS];
extern PanelList pic_list;
extern char volume_label[12];

// The list's visible rows.
constexpr int PIC_ROWS = 18;

inline PicEntry& pic_entry(int index)
{
    const FarPtr p = pic_entries[index];
    return *reinterpret_cast<PicEntry*>(far_ptr(p.seg, p.off));
}

// Points the entry table at a new far block; false when there is no memory.
bool alloc_pic_entries();

// Commands of the panel, each acting on the list and its cursor.
void add_to_group();
void show_pic_info();
void delete_pics();
void show_debug_info();
