// The readers' messages, cut to the message box's width.
#include "readers/read_failure.h"
#include "readers/picture.h"
#include "textui/messages.h"
#include <cstdio>

namespace {

// The widest text a message box shows on the 80-column screen.
constexpr size_t MESSAGE_LENGTH = 76;

// Arguments a format has no %s for are ignored by snprintf, so the empty defaults let one function
// serve messages with one, two or three texts.
void show(const char* format, const char* a, const char* b = "", const char* c = "")
{
    char text[MESSAGE_LENGTH + 1];
    // snprintf stops at 76 characters and ends the text with a zero, so a long file name costs the
    // end of the message, not an overrun.
    snprintf(text, sizeof text, format, a, b, c);
    message_box(text);
}

} // namespace

void show_open_failure(int opened, const char* kind, const char* name)
{
    if (opened == PICTURE_FILE_NO_MEMORY) {
        show_no_memory();
    } else {
        show("Cannot open %s %s", kind, name);
    }
}

void show_read_failure(PictureFile& f, const char* kind, const char* name, const char* detail)
{
    // Has to come before any message: an exception the file kept leaves from here, and no box is
    // shown.
    rethrow_file_exception(f);
    if (f.failed || !detail || !detail[0]) {
        show("Can't read %s file %s", kind, name);
    } else {
        show("Can't read %s file %s: %s", kind, name, detail);
    }
}

int sink_goes_on(int answer, PictureFile& f, const char* kind, const char* name)
{
    if (answer >= 0) {
        return 1;
    }
    // Only negative answers get here.
    if (answer != STOPPED_BY_USER) {
        show_read_failure(f, kind, name, nullptr);
    }
    return 0;
}

void show_too_big(const char* name)
{
    show("Picture too big: %s", name);
}

void show_no_memory()
{
    message_box("Out of memory");
}
