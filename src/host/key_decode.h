// Terminal input bytes to program key codes (a character 1..255, else 256 +
// BIOS scan code), through libtermkey. No tty is touched: bytes are pushed in,
// so the same code serves the terminal host and the tests.
#pragma once
#include "host/key_filter.h"
#include <cstddef>
#include <string>
#include <termkey.h>
#include <vector>

// ESC alone is told from the start of a sequence by this wait.
constexpr int ESC_WAIT_MS = 40;

struct KeyDecoder {
    TermKey* termkey = nullptr;
    int leftover = 0; // what follows a sequence termkey could not read
    KeyFilter filter; // what termkey must not see
};

// A decoder for the terminal type named (its terminfo adds to the usual
// xterm/VT220 sequences); falls back to xterm when the name is unknown.
bool key_decoder_open(KeyDecoder& decoder, const char* term);
void key_decoder_close(KeyDecoder& decoder);
// Feeds bytes and appends the keys they complete. A sequence cut short stays
// buffered until more bytes or key_decoder_flush.
void key_decoder_feed(KeyDecoder& decoder, const char* bytes, size_t length, std::vector<int>& keys,
                      TerminalReplies& replies);
// Whether bytes are buffered that may still become a longer sequence.
bool key_decoder_pending(const KeyDecoder& decoder);
// The wait ran out: what is buffered is taken as it stands (a lone ESC).
void key_decoder_flush(KeyDecoder& decoder, std::vector<int>& keys, TerminalReplies& replies);

// The program key code of one termkey key, or 0 when the program has none.
int pc_key_of(const TermKeyKey& key);
// The whole road for a byte string typed at once, as if the ESC wait ran out
// at its end.
std::vector<int> decode_keys(const std::string& bytes, const char* term = "xterm");
