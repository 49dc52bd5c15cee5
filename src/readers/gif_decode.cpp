// Decoding the first image of a GIF into rows for a RowSink.
#include "readers/gif.h"
#include "readers/input_buffer.h"
#include "textui/messages.h"

// Takes a GIF from its header to its last row: read_gif_header leaves the input at the image data,
// lzw_decode delivers to the sink stored in current_gif, and the input is closed whatever the
// result.
GifReading main_gif;
thread_local constinit GifReading* current_gif = &main_gif;

int decode_gif_rows(int width)
{
    int result = lzw_decode(width);
    if (result >= 0) {
        return 1;
    }
    if (result == GIF_NO_MEMORY) {
        message_box("Out of memory");
    } else if (result != STOPPED_BY_USER) {
        message_box("Can't read GIF file");
    }
    return 0;
}

int gif_decode(const char* name, RowSink sink)
{
    if (!read_gif_header(name)) {
        return 0;
    }
    current_gif->row_sink = sink;
    int result = decode_gif_rows(picture_info.width);
    close_input();
    return result;
}
