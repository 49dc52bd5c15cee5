// How the C library's heap hands memory back. By default it keeps freed
// blocks of up to 32 MiB in the heap of the thread that freed them, once
// one such block was freed: a picture library's decoding threads then hold
// what they decoded with (tiles of a HEIF grid) while the picture is put
// together on another, and a making's peak grows with each thread.
#pragma once

// Blocks from 256 KiB on are mapped and given back when freed, whatever
// the thread; once, before any thread starts.
void set_heap_policy();
