// The group settings dialog: a new group's name and settings, or the settings
// of the open group, written as the group file's 40-byte header.
#include "panels/detail/group_state.h"
#include "panels/group_panel.h"
#include "platform/dos.h"
#include "store/group_store.h"
#include "textui/dialog.h"
#include "textui/keys.h"
#include "textui/list_box.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>

GroupHeader edited_header;
uint8_t locked_rows[LOCKED_ROWS_SIZE];

namespace {

constexpr int SETTING_ROWS = 12;
constexpr int ROW_WIDTH = 42;
constexpr int RESULT_ACCEPT = 2;
constexpr int NAME_LENGTH = 8;
constexpr const char* WRITE_FAILED = "Can't write group file";
// Width, height and type: the records already in the file depend on them.
constexpr int ROWS_LOCKED_WHEN_MODIFYING[] = {0, 1, 4};

// A group name must be listed back as it was typed: a plain base name of
// the characters DOS allows. No directory, drive, wildcard or dot (DOS takes
// one dot only, the one before "grp"), no space and no accented letter (such
// names would be listed under an alias), and not empty.
bool plain_file_name(const char* name)
{
    char file_name[NAME_LENGTH + 5];
    snprintf(file_name, sizeof file_name, "%s.grp", name);
    return dos_name_shows_as_itself(file_name);
}

bool file_exists(const char* path)
{
    uint16_t handle;
    if (dos_open(path, DOS_OPEN_READ, &handle) != DOS_OK) { // INT 21h AH=3Dh
        return false;
    }
    dos_close(handle);
    return true;
}

// The name prompt; when modifying, the open group's name without asking.
bool take_name(bool modify, char* name)
{
    bool opened = open_dialog(17, 3, "^New group name?", "");
    if (modify) {
        snprintf(name, NAME_LENGTH + 1, "%.8s", open_group_name);
    } else {
        name[0] = 0;
        if (!opened) {
            return false;
        }
        set_text_attr(0x0E);
        if (!edit_line(name, 3, 0, NAME_LENGTH)) {
            close_dialog();
            return false;
        }
    }
    if (opened) {
        close_dialog();
    }
    return true;
}

// A new group's name must make a plain file name, and an existing file of
// that name is emptied only when the user says so. Nothing is touched before.
bool new_name_allowed(const char* name, const char* path)
{
    if (!plain_file_name(name) || !path[0]) {
        message_box(WRITE_FAILED);
        return false;
    }
    if (!file_exists(path)) {
        return true;
    }
    char question[32];
    snprintf(question, sizeof question, "Replace %s?", name);
    return choose(question, " Yes / No/", 1) == 1;
}

int run_settings_list(bool modify)
{
    const char* bottom = "(\x18/\x19) to move  (\x1B/\x1A) to change";
    if (!open_dialog(ROW_WIDTH + 2, SETTING_ROWS + 2, modify ? "^Modify group" : "^New group",
                     bottom)) {
        return 0;
    }
    ListBox list{};
    list.x = 1;
    list.y = 1;
    list.width = ROW_WIDTH;
    list.height = SETTING_ROWS;
    list.count = SETTING_ROWS;
    list.marks = locked_rows;
    list.handler = group_row_keys;
    list.drawer = group_row_text;
    set_list_colours(list, SETTING_COLOURS);
    int result = list_box(list);
    close_dialog();
    return result;
}

// The open group's settings into its file, in place (the store keeps the
// records and the header as the file holds them).
bool write_settings()
{
    if (write_group_settings(edited_header)) {
        return true;
    }
    if (!change_refused()) {
        message_box(WRITE_FAILED);
    }
    return false;
}

// A new group file with edited_header; the user is told what failed.
bool write_new_group(const char* name, const char* path)
{
    GroupCreation made = create_group_file(path, edited_header);
    group_file_created = made == GROUP_CREATED || made == GROUP_NOT_WRITTEN;
    if (made == GROUP_BUSY) {
        char message[48];
        snprintf(message, sizeof message, "Another program is changing group %s", name);
        message_box(message);
    } else if (made != GROUP_CREATED) {
        message_box(WRITE_FAILED);
    }
    return made == GROUP_CREATED;
}

} // namespace

bool group_settings(bool modify)
{
    if (modify && !group.is_open) {
        return false;
    }
    group_file_created = false;
    memset(locked_rows, MARK_OFF, sizeof locked_rows);
    if (modify) {
        for (int row : ROWS_LOCKED_WHEN_MODIFYING) {
            locked_rows[row] = MARK_ON;
        }
        edited_header = group.header;
    } else {
        edited_header = new_group_header();
    }
    char name[NAME_LENGTH + 1];
    if (!take_name(modify, name)) {
        return false;
    }
    char path[PATH_MAX_DOS + 1];
    int length = snprintf(path, sizeof path, "%s\\%s.grp", group_path, name);
    if (length < 0 || length >= int(sizeof path)) {
        path[0] = 0; // too long for a DOS path: refused below
    }
    if (!modify && !new_name_allowed(name, path)) {
        return false;
    }
    if (run_settings_list(modify) != RESULT_ACCEPT || !path[0]) {
        return false;
    }
    bool written = modify ? write_settings() : write_new_group(name, path);
    if (group_file_created) {
        snprintf(created_group_name, sizeof created_group_name, "%s", name);
    }
    return written;
}
