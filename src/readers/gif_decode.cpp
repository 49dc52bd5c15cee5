// Decoding the first image of a GIF into rows for a RowSink.
#include "readers/gif.h"
#include "readers/input_buffer.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"

// Turns a GIF's first image into rows for a sink: the header reader opens the file and finds the
// image data, the LZW decoder does the rest, and its result code is reduced to 1 or 0.
GifReading& main_gif = main_reading.gif;

int decode_gif_rows(PictureReading& reading, int width)
{
    int result = lzw_decode(reading, width);
    if (result >= 0) {
        return 1;
    }
    if (result == GIF_NO_MEMORY) {
        read_failed(reading, "Out of memory");
    } else if (result != STOPPED_BY_USER) {
        // Any other negative code, such as GIF_BAD_CODE_SIZE, gets this general message.
        read_failed(reading, "Can't read GIF file");
    } else {
        read_stopped(reading);
    }
    return 0;
}

int gif_decode(PictureReading& reading, const char* name, RowSink sink)
{
    begin_read(reading);
    if (!read_gif_header(reading, name)) {
        return 0;
    }
    // The sink must be set before decoding, since decode_gif_rows is handed only the width.
    reading.gif.row_sink = sink;
    int result = decode_gif_rows(reading, reading.info.width);
    close_input(reading.input);
    return result;
}

int decode_gif_rows(int width)
{
    return decode_gif_rows(main_reading, width);
}

int gif_decode(const char* name, RowSink sink)
{
    return gif_decode(main_reading, name, sink);
}
