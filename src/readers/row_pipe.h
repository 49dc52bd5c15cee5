// Quantizing on threads of its own beside a decoding: rows go in in order,
// decoded straight into the pipe's slots, and their indexes come out in
// order, exactly the indexes quantize_row gives them. With CPUs to spare,
// one thread per component (each component's dithering is a chain of its
// own); with fewer, one thread quantizes whole rows; with one CPU, none.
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
// (the caller then quantizes each row itself).
RowPipe* start_row_pipe(const JpegQuantizer& quantizer, size_t width, size_t slot_bytes, int cpus);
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
