/*
 * Switches this thread's current input, GIF and JPEG pointers between an owner's ReaderState,
 * which must outlive its use, and the main state.
 */
#include "readers/reader_state.h"

void use_reader(ReaderState& reader)
{
    reader.input.buffer_seg = 0;
    reader.input.buffer = reader.buffer;
    current_input = &reader.input;
    current_gif = &reader.gif;
    current_jpeg = &reader.jpeg;
}

void use_main_reader()
{
    current_input = &main_input;
    current_gif = &main_gif;
    current_jpeg = &main_jpeg;
}
