// Rows laid over black and quantized, or kept as RGB, for a RowSink.
#include "readers/colour_rows.h"
#include "readers/picture_reading.h"
#include "readers/read_failure.h"
#include <algorithm>
#include <new>

namespace {

// Grey (or RGB when there are three samples out) from any layout in.
void lay_row_over_black(const uint8_t* in, int channels, uint8_t* out, int out_channels, int width)
{
    // An even channel count means alpha comes last, so the colour count doubles as its index: with
    // 4 channels `colours` is 3 and `in[3]` is the alpha.
    bool alpha = channels == 2 || channels == 4;
    int colours = alpha ? channels - 1 : channels;
    for (int x = 0; x < width; x++, in += channels, out += out_channels) {
        int a = alpha ? in[colours] : 255;
        for (int c = 0; c < out_channels; c++) {
            // One colour sample is repeated for each sample out, so grey becomes equal RGB. With
            // one sample out only the first colour sample is read. Sample 200 at alpha 128 gives
            // (25600 + 127) / 255 = 100.
            out[c] = over_black(in[colours == 1 ? 0 : c], a);
        }
    }
}

} // namespace

int start_colour_rows(ColourRows& rows, PictureInfo& info, uint16_t width, bool grey, RowForm form,
                      RowSink sink, uint32_t height, int cpus, bool fast_rows, size_t pipe_rows)
{
    // Ends any earlier use first: its threads must stop before the quantizer and buffers below are
    // replaced.
    end_colour_rows(rows);
    rows.sink = sink;
    rows.form = form;
    rows.grey = grey;
    rows.width = width;
    info.colours = 0;
    // Only a grey picture going out as indexes has one component; RGB rows have three samples even
    // when grey.
    int components = grey && form == ROWS_INDEXES ? 1 : 3;
    rows.samples.reset(new (std::nothrow) uint8_t[size_t(width) * 3]);
    if (!rows.samples) {
        return 0;
    }
    if (form == ROWS_RGB) {
        return 1;
    }
    rows.quantizer.reset(new (std::nothrow) JpegQuantizer);
    rows.errors.reset(new (std::nothrow) int16_t[quantize_error_count(width, components)]);
    rows.indexes.reset(new (std::nothrow) uint8_t[width]);
    if (!rows.quantizer || !rows.errors || !rows.indexes) {
        return 0;
    }
    make_colour_map(*rows.quantizer, components, true);
    start_quantizer(*rows.quantizer, width, rows.errors.get());
    quantizer_palette(*rows.quantizer, info.palette);
    // A height of 0 means the row count is unknown. `pipe` then stays null, and each row is
    // quantized on the caller's thread.
    if (height > 0) {
        rows.height = height;
        rows.pipe.reset(start_row_pipe(*rows.quantizer, width, size_t(width) * size_t(components),
                                       cpus, fast_rows, pipe_rows));
    }
    return 1;
}

int put_colour_row(ColourRows& rows, const uint8_t* pixels, int channels)
{
    // The RGB form has no quantizer, so the form is tested before the quantizer is read.
    int out_channels = rows.form == ROWS_RGB ? 3 : rows.quantizer->components;
    lay_row_over_black(pixels, channels, colour_row_room(rows), out_channels, rows.width);
    return put_laid_colour_row(rows);
}

uint8_t* colour_row_room(ColourRows& rows)
{
    // With a pipe the row goes into the pipe's own slot, so ask again for each row.
    return rows.pipe ? pipe_slot(*rows.pipe) : rows.samples.get();
}

int put_laid_colour_row(ColourRows& rows)
{
    if (rows.form == ROWS_RGB) {
        return sink_row(rows.sink, rows.samples.get(), rows.width);
    }
    if (rows.pipe) {
        RowPipe& pipe = *rows.pipe;
        put_pipe_row(pipe);
        // Counted before comparing: at height 3 the third put makes `rows_put` 3 and drains the
        // pipe.
        bool last = ++rows.rows_put >= rows.height;
        return pass_pipe_rows(pipe, last, rows.indexes.get(), rows.width, rows.sink);
    }
    quantize_row(*rows.quantizer, rows.samples.get(), rows.indexes.get());
    return sink_row(rows.sink, rows.indexes.get(), rows.width);
}

void flush_colour_rows(ColourRows& rows)
{
    if (rows.pipe) {
        // Passing true drains the pipe as the last row would, however few rows were put.
        pass_pipe_rows(*rows.pipe, true, rows.indexes.get(), rows.width, rows.sink);
    }
}

void end_colour_rows(ColourRows& rows)
{
    rows.pipe.reset(); // its threads read the quantizer
    // Members are assigned in declaration order, the quantizer before the pipe, so this alone
    // would free the quantizer first.
    rows = ColourRows{};
}

int start_held_colour_rows(ColourRows& rows, PictureReading& reading, const char* name,
                           RowForm form, RowSink sink, bool fast_rows, int library_threads)
{
    PictureInfo& info = reading.info;
    if (uint64_t(info.width) * info.height > MAX_HELD_PIXELS) {
        show_too_big(reading, name);
        return 0;
    }
    // At least one CPU is always passed: 2 for the reading less 4 library threads gives -2, raised
    // to 1.
    if (!start_colour_rows(rows, info, info.layout.width, false, form, sink, info.layout.height,
                           std::max(reading_cpus(reading) - library_threads, 1), fast_rows)) {
        show_no_memory(reading);
        return 0;
    }
    return 1;
}
