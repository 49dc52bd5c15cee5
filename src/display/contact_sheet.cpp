// A group shown page by page as a contact sheet: a box of the group's box
// colour around each MIV, its label lines under it, a key at each full page.
#include "display/contact_sheet.h"
#include "display/detail/sheet_layout.h"
#include "graphics/frame_buffer.h"
#include "graphics/label_font.h"
#include "graphics/video_modes.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include "textui/keys.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t LABEL_LINE = 9;
constexpr int LABEL_LENGTH = 16;

struct Sheet {
    SheetLayout layout;
    SheetStyle style;
    uint16_t x, y;
    bool page_has_content;
    bool go_on;
};

// A label as it is drawn: at most max_chars characters, and cut at the end
// until it is no wider than the MIV (a wider one comes only from a group
// file no program writes).
void fit_label(char* out, const char* text, size_t max_chars)
{
    size_t n = strnlen(text, max_chars);
    std::memcpy(out, text, n);
    out[n] = 0;
    while (n > 0 && label_width(out) > group.header.miv_width) {
        out[--n] = 0;
    }
}

void draw_label(const Sheet& s, int16_t x, int16_t line, const char* text)
{
    int16_t offset = int16_t((group.header.miv_width - label_width(text)) >> 1);
    if (s.style.hicolor) {
        draw_label16(int16_t(x + offset + 2), line, s.style.label_colour, text);
    } else {
        draw_label8(int16_t(x + offset + 2), line, s.style.label_colour, text);
    }
}

// Name, size and disk name, in that order; a line that is off leaves no gap.
void draw_labels(const Sheet& s)
{
    char name[LABEL_LENGTH], size[LABEL_LENGTH], disk[LABEL_LENGTH];
    fit_label(name, current_header.pic_name, sizeof current_header.pic_name - 1);
    char size_text[LABEL_LENGTH];
    std::snprintf(size_text, sizeof size_text, "%d*%d", current_header.pic_width,
                  current_header.pic_height);
    fit_label(size, size_text, sizeof size_text - 1);
    fit_label(disk, current_header.disk_name, sizeof current_header.disk_name - 1);

    int16_t x = int16_t(s.x);
    int16_t line = int16_t(s.y + group.header.miv_height + 3);
    const struct {
        uint8_t on;
        const char* text;
    } lines[] = {
        {setup.show_pic_name, name}, {setup.show_pic_size, size}, {setup.show_disk_name, disk}};
    for (const auto& l : lines) {
        if (l.on) {
            draw_label(s, x, line, l.text);
            line = int16_t(line + LABEL_LINE);
        }
    }
}

void draw_cell(const Sheet& s)
{
    int16_t x = int16_t(s.x), y = int16_t(s.y);
    int16_t w = int16_t(s.layout.box_width), h = int16_t(s.layout.box_height);
    if (s.style.hicolor) {
        fill_box16(x, y, w, h, s.style.box_colour);
        blit_miv16(int16_t(x + 1), int16_t(y + 1));
    } else {
        fill_box8(x, y, w, h, s.style.box_colour);
        blit_miv8(int16_t(x + 1), int16_t(y + 1));
    }
    draw_labels(s);
}

// The key at a page's end. PgUp, which shows the page before, does nothing
// on the first page: the page waits for another key (F9 saves it still).
int page_key(bool first_page)
{
    int key = end_of_page();
    while (first_page && key == KEY_PGUP) {
        key = end_of_page();
    }
    return key;
}

// On to the next cell; at the end of a full page, the page's key (else 0).
int advance(Sheet& s, bool first_page)
{
    uint16_t sw = screen_width, sh = screen_height;
    s.x = uint16_t(s.x + s.layout.cell_width);
    if (s.x < uint16_t(sw - group.header.miv_width - 2)) {
        return 0;
    }
    s.x = s.layout.x0;
    s.y = uint16_t(s.y + s.layout.cell_height);
    if (s.y < uint16_t(sh - group.header.miv_height - 2)) {
        return 0;
    }
    s.y = s.layout.y0;
    int key = page_key(first_page);
    if (key == KEY_ESC) {
        s.go_on = false;
    }
    s.page_has_content = false;
    s.style = set_sheet_mode(); // a clear screen for the next page
    return key;
}

bool write_page_file()
{
    switch (group.header.group_type) {
    case GROUP_COLOR:
        return write_targa_hicolor();
    case GROUP_DITHERED:
        return write_targa_rgb332();
    default:
        return write_targa_grey();
    }
}

} // namespace

void show_group(const uint8_t* marks)
{
    save_screen();
    Sheet s{};
    s.go_on = true;
    s.style = set_sheet_mode();
    s.layout = sheet_layout(screen_width, screen_height);
    s.x = s.layout.x0;
    s.y = s.layout.y0;
    // The first record of each page shown so far, for PgUp.
    std::vector<int> page_starts;
    // Back to the page before the one last shown: its first record is next.
    auto page_back = [&](int* i) {
        page_starts.pop_back();
        *i = page_starts.back();
        page_starts.pop_back(); // taken again as the page is drawn
    };
    int count = int16_t(group.header.miv_count);
    for (int i = 0; s.go_on;) {
        while (i < count && marks && !marks[i]) {
            ++i;
        }
        if (i >= count) {
            // A partly filled last page is on screen: its key, PgUp too.
            if (!s.page_has_content || page_key(page_starts.size() == 1) != KEY_PGUP) {
                break;
            }
            page_back(&i);
            s.page_has_content = false;
            s.style = set_sheet_mode();
            s.x = s.layout.x0;
            s.y = s.layout.y0;
            continue;
        }
        if (!s.page_has_content) {
            page_starts.push_back(i);
        }
        s.page_has_content = true;
        get_record(i); // a record not read is drawn from what the buffers hold
        draw_cell(s);
        ++i;
        if (advance(s, page_starts.size() == 1) == KEY_PGUP) {
            page_back(&i);
        }
        if (key_waiting() && read_key() == KEY_ESC) {
            s.go_on = false;
        }
    }
    restore_text_mode();
    restore_screen();
}

// F9 saves the page and then waits for the key that goes on.
int end_of_page()
{
    int key = read_key();
    if (key != KEY_F9) {
        return key;
    }
    if (!write_page_file()) {
        message_box("Can't write Targa file");
        return KEY_ESC;
    }
    return read_key();
}
