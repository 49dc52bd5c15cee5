// The PIC panel's list read from the current directory: its directories,
// then its pictures kind after kind: GIF, JPEG, PNG, WebP, HEIF (HEIC and
// AVIF together); the panel's header and the rows' texts.
#include "panels/detail/pic_state.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "platform/para_block.h"
#include "readers/pic_search.h"
#include "readers/picture_kinds.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

FarPtr pic_entries[MAX_PICS];
PicEntry pic_more_entries[MAX_LISTED - MAX_PICS];
std::vector<std::string> pic_real_names;
uint8_t pic_marks[MAX_LISTED];
PanelList pic_list{0, 0, 0, pic_marks};
char volume_label[12];
int pic_left_out = 0;

namespace {

constexpr int HEADER_WIDTH = 20;

// The directory whose left-out entries were told last, so that listing it
// again (after a deletion) does not tell again; another one is told anew.
char told_dir[128] = "";
bool left_out_told = true;

bool list_full()
{
    return pic_list.count >= MAX_LISTED;
}

// Kept only where it is not the listed name (an alias).
void keep_real_name(const char* listed, const std::string& real)
{
    bool alias = !real.empty() && strcasecmp(real.c_str(), listed) != 0;
    pic_real_names.push_back(alias ? real : std::string());
}

void add_entry(const FoundEntry& f, PicKind kind, Mark mark)
{
    const DosFindData& found = f.data;
    PicEntry& entry = pic_entry(pic_list.count);
    entry.size = kind == PIC_KIND_DIR ? 0 : found.size;
    entry.kind = kind;
    memset(entry.name, 0, sizeof entry.name);
    for (size_t i = 0; i + 1 < sizeof entry.name && found.name[i]; ++i) {
        char ch = found.name[i];
        entry.name[i] = kind == PIC_KIND_DIR ? ch : char(tolower(uint8_t(ch)));
    }
    pic_list.marks[pic_list.count] = mark;
    keep_real_name(found.name, f.real_name);
    ++pic_list.count;
}

bool in_root_dir()
{
    char cwd[128] = "";
    return dos_getcwd(0, cwd) == DOS_OK && cwd[0] == 0;
}

// Outside a root ".." is always offered, also where the search finds nothing
// (a directory that may not be read, or one removed meanwhile): it is the
// user's way back up.
void list_directories()
{
    bool parent = false;
    for (const FoundEntry& found : find_subdirs("", size_t(MAX_LISTED), &pic_left_out)) {
        add_entry(found, PIC_KIND_DIR, MARK_NEVER);
        parent = parent || strcmp(found.data.name, "..") == 0;
    }
    if (!parent && !list_full() && !in_root_dir()) {
        FoundEntry up{};
        snprintf(up.data.name, sizeof up.data.name, "..");
        add_entry(up, PIC_KIND_DIR, MARK_NEVER);
    }
}

// The files of one kind, as many as the list has room for; the others are
// counted as left out.
void list_files(const PictureKind& kind)
{
    size_t room = size_t(MAX_LISTED - pic_list.count);
    for (const FoundEntry& found : find_pictures("", kind, room, &pic_left_out)) {
        add_entry(found, kind.kind, MARK_OFF);
    }
}

// A listing of another directory than the last one told, with entries left
// out, is to be told.
void note_left_out()
{
    char cwd[128] = "";
    snprintf(cwd, sizeof cwd, "%c:", 'A' + dos_current_drive());
    dos_getcwd(0, cwd + 2);
    if (pic_left_out == 0) {
        told_dir[0] = 0;
        left_out_told = true;
    } else if (strcmp(cwd, told_dir) != 0) {
        snprintf(told_dir, sizeof told_dir, "%s", cwd);
        left_out_told = false;
    }
}

} // namespace

bool alloc_pic_entries()
{
    uint16_t seg = 0;
    if (!alloc_para_block(MAX_PICS * PIC_ENTRY_SIZE, &seg)) {
        return false;
    }
    for (int i = 0; i < MAX_PICS; ++i) {
        pic_entries[i] = FarPtr{seg, uint16_t(i * PIC_ENTRY_SIZE)};
    }
    pic_list.count = 0;
    pic_real_names.clear();
    told_dir[0] = 0; // a new run tells of every directory
    return true;
}

void list_pics()
{
    // One reading of the directory serves all the searches below.
    dos_begin_listing();
    read_volume_label("", volume_label, sizeof volume_label);
    pic_list.count = 0;
    pic_left_out = 0;
    pic_real_names.clear();
    list_directories();
    for (size_t i = 0; i < PICTURE_KIND_COUNT; ++i) {
        list_files(PICTURE_KINDS[i]);
    }
    note_left_out();
    draw_pic_header();
    dos_end_listing();
}

void tell_left_out()
{
    if (left_out_told) {
        return;
    }
    left_out_told = true;
    char message[80];
    snprintf(message, sizeof message, "%d %s not listed: a directory shows at most %d",
             pic_left_out, pic_left_out == 1 ? "entry" : "entries", MAX_LISTED);
    message_box(message);
}

void draw_pic_header()
{
    char cwd[128] = "";
    if (dos_getcwd(0, cwd) != DOS_OK) {
        cwd[0] = 0;
    }
    char path[140];
    snprintf(path, sizeof path, "%c:\\%s", 'A' + dos_current_drive(), cwd);
    size_t length = strlen(path);
    if (length > HEADER_WIDTH) {
        // The start names the drive, the end the directories nearest to us.
        memmove(path + 6, path + length - 14, 15);
        memset(path + 3, '.', 3);
    }
    // The panel's keys call this inside the running list: its view stays.
    push_view();
    set_view(2, 2, HEADER_WIDTH, 3);
    set_text_attr(0x07);
    clear_view(' ');
    write_fmt("%s\n\r", path);
    write_fmt("[%s]\n\r", volume_label);
    set_text_attr(0x08);
    char rule[HEADER_WIDTH + 1];
    memset(rule, 0xC4, HEADER_WIDTH);
    rule[HEADER_WIDTH] = 0;
    put_across(rule);
    pop_view();
}

const char* pic_row_text(int index)
{
    static char text[40];
    const PicEntry& entry = pic_entry(index);
    if (entry.kind == PIC_KIND_DIR) {
        snprintf(text, sizeof text, "%-12s", entry.name);
        return text;
    }
    char base[13];
    snprintf(base, sizeof base, "%s", entry.name);
    const char* extension = "";
    if (char* dot = strchr(base, '.')) {
        *dot = 0;
        extension = dot + 1;
    }
    snprintf(text, sizeof text, "%-8s%4s%8ld", base, extension, long(entry.size));
    return text;
}
