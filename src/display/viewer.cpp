// The full-screen GIF viewer: the picture in the 256-colour mode that fits
// it, with its own colour map, drawn from the top-left corner as the rows
// are decoded, until a key is pressed.
#include "display/viewer.h"
#include "display/frame_buffer.h"
#include "display/video_modes.h"
#include "readers/gif.h"
#include "textui/keys.h"
#include "textui/text_screen.h"

namespace {
uint16_t row_counter; // rows drawn so far; the next row goes there
}

int show_gif(const char* path)
{
    if (!gif_read_info(path)) {
        return 0; // the reader has said why; still in text mode
    }
    row_counter = 0;
    save_screen();
    choose_picture_mode(int16_t(picture_info.width), int16_t(picture_info.height), false);
    load_palette(&picture_info.palette[0][0]);
    // A decoding error has been shown (back in text mode) and a key that
    // stopped the drawing has been taken: neither waits for another key.
    if (gif_decode(path, gif_screen_row) > 0) {
        wait_key();
    }
    restore_text_mode();
    restore_screen();
    return 1;
}

// Rows below the screen are decoded but not drawn; columns right of it are
// dropped.
int gif_screen_row(uint8_t* row, uint16_t length)
{
    if (row_counter < screen_height) {
        uint16_t n = length < screen_width ? length : screen_width;
        if (n > 0) {
            put_pixel8(0, int16_t(row_counter), row[0]);
            for (uint16_t k = 1; k < n; ++k) {
                put_next8(row[k]);
            }
        }
        ++row_counter;
    }
    if (key_waiting()) {
        read_key(); // the key only ends the showing
        return STOPPED_BY_USER;
    }
    return 1;
}
