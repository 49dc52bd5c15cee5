// Quantizing on threads of its own beside a decoding: rows go in in order,
// decoded straight into the pipe's slots, and their indexes come out in
// order, exactly the indexes quantize_row gives them. One thread quantizes
// whole rows: it takes half the CPU of one per component (a component's
// chain alone is as slow as all of them side by side, and each thread
// reads the whole rows) and keeps up with a decoding row by row. Rows that
// come faster (a picture decoded whole before them, a progressive JPEG's
// output) get one thread per component where each has a CPU of its own.
// With one CPU, none.
#pragma once
#include "readers/picture.h"
#include <cstddef>
#include <cstdint>

struct JpegQuantizer;
struct RowPipe;

// A pipe for rows of `width` pixels in slots of `slot_bytes` (the rows the
// decoder gives), quantized as `quantizer` would, which must stay as it is
// until the pipe stops; none when the reading has no CPU to spare beside
// the decoding (of the `cpus` it may use) or the threads could not be had
// (the caller then quantizes each row itself). `fast_rows`: the rows come
// faster than one thread quantizes them. `rows` between the decoding and
// the quantizing: a decoder that hands over one row at a time needs few.
constexpr size_t PIPE_ROWS = 32;
RowPipe* start_row_pipe(const JpegQuantizer& quantizer, size_t width, size_t slot_bytes, int cpus,
                        bool fast_rows, size_t rows = PIPE_ROWS);
// Stops the threads and lets the pipe go; nothing for none.
void stop_row_pipe(RowPipe* pipe);
// Where the next row goes; never while full. put_pipe_row says it is there.
uint8_t* pipe_slot(RowPipe& pipe);
void put_pipe_row(RowPipe& pipe);
// Hands the rows quantized so far to the sink in order, through `indexes`
// (width of them): those ready, then as many as leave room for the next
// row, and every one when `last`. The sink's last answer (1 when none was
// due), stopping at the first negative one.
int pass_pipe_rows(RowPipe& pipe, bool last, uint8_t* indexes, uint16_t width, RowSink sink);
