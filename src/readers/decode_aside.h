// A library's decoding of a whole picture, which the library gives no way
// to interrupt, run on a thread of its own while the caller waits and goes
// on answering the user: the sink's wait (picture.h) is asked every few ms
// whether to go on. A decoding given up on is left to finish out of sight.
// All it uses is its own (moved out of the reading) and is freed on its
// thread when it ends. It never touches the screen, and a file only while
// it is waited for (a file opened not to ask on a hardware error, which the
// caller takes back when it gives the decoding up). The program's end
// waits for every one still running.
#pragma once
#include "readers/picture.h"
#include "readers/picture_file.h"
#include <atomic>
#include <cstdint>
#include <functional>

// The decoding itself, holding what it uses (captured as it owns it).
// `given_up` turns true once no one waits for it: a library that reads
// through a callback of ours can then be failed at its next read.
using AsideDecode = std::function<void(const std::atomic<bool>& given_up)>;

// Runs `decode` to its end and answers 1, `decode` then handed back with
// what it holds (an exception it threw is thrown here); or answers the
// sink's negative wait that stopped the waiting: the decoding is given up
// on, `decode` is left empty and what it holds is freed on its thread.
// Without a wait in the sink, or without a thread to be had, it runs here.
// `bytes` is about the most it holds: it starts once those given up on that
// still run leave room for it within a share of the machine's memory (the
// sink's wait answered meanwhile).
int decode_aside(const RowSink& sink, uint64_t bytes, AsideDecode& decode);

// Reads `size` bytes from the file's position into `to` before a decoding
// aside, a slice at a time with the sink's wait asked between slices (a
// large file from a slow disk takes a while): 1 with the count read in
// `got` (short at the file's end or after a failure), or the wait's stop.
int read_for_aside(PictureFile& file, uint8_t* to, size_t size, const RowSink& sink, size_t* got);

// Gives up on every decoding still running and waits for them: the
// program's end, and a test's.
void finish_decodes_aside();
// How many decodings are still running, given up on or not.
int decodes_aside();
// Tests: while held, decodings aside wait to begin (their callers go on
// waiting and asking), so that one can be stopped before it has ended.
void hold_decodes_aside(bool held);
