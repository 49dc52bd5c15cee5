// The readers' ends, and their messages cut to the message box's width.
#include "readers/read_failure.h"
#include "readers/picture.h"
#include "readers/picture_reading.h"
#include <cstdio>
#include <exception>
#include <utility>

namespace {

// The widest text a message box shows on the 80-column screen.
constexpr size_t MESSAGE_LENGTH = 76;

// Arguments the format has no place for are ignored, so the one-name messages can leave `b` and
// `c` empty.
void show(PictureReading& reading, const char* format, const char* a, const char* b = "",
          const char* c = "")
{
    char text[MESSAGE_LENGTH + 1];
    // Cuts at 76 characters plus the terminator: with a long name, the detail at the end is lost
    // first.
    snprintf(text, sizeof text, format, a, b, c);
    read_failed(reading, text);
}

} // namespace

void begin_read(PictureReading& reading)
{
    reading.error.end = READ_OK;
    reading.error.message[0] = 0;
    reading.held = nullptr;
}

void read_failed(PictureReading& reading, const char* message)
{
    // Comes first, as it may throw: then nothing is told or kept, and the exception alone ends the
    // call.
    rethrow_held(reading);
    // The first end is the one kept; a later message is still told but doesn't replace it.
    if (reading.error.end == READ_OK) {
        reading.error.end = READ_FAILED;
        snprintf(reading.error.message, sizeof reading.error.message, "%s", message);
    }
    port_tell(*reading.ui, message);
}

void read_stopped(PictureReading& reading)
{
    if (reading.error.end == READ_OK) {
        reading.error.end = READ_STOPPED;
    }
}

void hold_exception(PictureReading& reading)
{
    // Works only inside a catch handler; elsewhere this stores null, and nothing is thrown later.
    reading.held = std::current_exception();
}

void rethrow_held(PictureReading& reading)
{
    if (reading.held) {
        // The exchange empties `held` before the throw, so the same exception isn't thrown twice.
        std::rethrow_exception(std::exchange(reading.held, nullptr));
    }
}

void show_open_failure(PictureReading& reading, int opened, const char* kind, const char* name)
{
    if (opened == PICTURE_FILE_NO_MEMORY) {
        show_no_memory(reading);
    } else {
        show(reading, "Cannot open %s %s", kind, name);
    }
}

void show_read_failure(PictureReading& reading, const PictureFile& f, const char* kind,
                       const char* name, const char* detail)
{
    // Null is tested before the first character is read.
    if (f.failed || !detail || !detail[0]) {
        show(reading, "Can't read %s file %s", kind, name);
    } else {
        show(reading, "Can't read %s file %s: %s", kind, name, detail);
    }
}

int sink_goes_on(PictureReading& reading, int answer, const PictureFile& f, const char* kind,
                 const char* name)
{
    // Zero goes on too; only negative answers stop, and the 0 returned then can serve as the
    // caller's own result.
    if (answer >= 0) {
        return 1;
    }
    if (answer != STOPPED_BY_USER) {
        show_read_failure(reading, f, kind, name, nullptr);
    } else {
        read_stopped(reading);
    }
    return 0;
}

void show_too_big(PictureReading& reading, const char* name)
{
    show(reading, "Picture too big: %s", name);
}

void show_no_memory(PictureReading& reading)
{
    read_failed(reading, "Out of memory");
}
