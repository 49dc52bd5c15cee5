// The PIC panel's list, shared by the files of the panel.
#pragma once
#include "panels/detail/panel_list.h"
#include "platform/memory.h"
#include "readers/picture.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The entries of the far block: the first of the list.
constexpr int MAX_PICS = 200;
constexpr int PIC_ENTRY_SIZE = 18;
// The list goes on past them, up to MAX_LISTED entries, in memory of its
// own: a photo library's folder takes nothing of the far heap that MIV
// making and the viewers need.
constexpr int MAX_LISTED = 10000;

// One row of the list, in the far block of the entries.
#pragma pack(push, 1)
struct PicEntry {
    uint32_t size; // not set for directories
    PicKind kind;
    char name[13]; // lower case for PICs, as found for directories
};
#pragma pack(pop)
static_assert(sizeof(PicEntry) == PIC_ENTRY_SIZE);

// The list: its entries (far pointers into the entries' block, then the
// entries past them), their marks (a directory's is MARK_NEVER) and the
// panel's position in it.
extern FarPtr pic_entries[MAX_PICS];
extern PicEntry pic_more_entries[MAX_LISTED - MAX_PICS];
extern uint8_t pic_marks[MAX_LISTED];
extern PanelList pic_list;
extern char volume_label[12];
// Entries of the directory the last listing left out, past MAX_LISTED.
extern int pic_left_out;
// The names on the disk of the listed entries, in list order, "" for one
// listed under its own name: those an alias stands for.
extern std::vector<std::string> pic_real_names;

// The list's visible rows.
constexpr int PIC_ROWS = 18;

inline PicEntry& pic_entry(int index)
{
    if (index >= MAX_PICS) {
        return pic_more_entries[index - MAX_PICS];
    }
    const FarPtr p = pic_entries[index];
    return *reinterpret_cast<PicEntry*>(far_ptr(p.seg, p.off));
}

// Points the entry table at a new far block; false when there is no memory.
bool alloc_pic_entries();

// The name on the disk of an entry listed under an alias, else nullptr.
const char* pic_real_name(int index);
// A name cut to `width` characters in its middle, where it is longer.
std::string fit_real_name(const char* name, size_t width);
// While the cursor is on such an entry its real name stands at the right of
// the screen's bottom line, where nothing else is; elsewhere the frame line.
void show_real_name_status();
void clear_real_name_status();

// Tells the user, once for each directory listed, how many entries the list
// left out.
void tell_left_out();

// Commands of the panel, each acting on the list and its cursor.
void add_to_group();
// The message at the end of "Add to group" over several PICs: how many it
// went past without adding them, the first of them by name, as many as the
// message box shows ("3 PICs not added: a.gif, b.jpg and 1 more").
std::string not_added_message(const std::vector<std::string>& names);
// The list's rows drawn again in its place (the marks a command left).
void draw_pic_rows();
void show_pic_info();
void delete_pics();
void show_debug_info();
// "Show PIC", stepping on to the next PICs and back.
void show_pics();
