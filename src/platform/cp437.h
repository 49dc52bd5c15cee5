// Code page 437 to Unicode and back.
#pragma once
#include <cstdint>
#include <string>

// UTF-8 text of a code page 437 character as the PC shows it (0 and FFh as a
// space, control codes as their glyphs: 07h is the bullet, 1Ah an arrow).
const char* cp437_utf8(uint8_t c);
// Unicode code point of a code page 437 character.
uint32_t cp437_unicode(uint8_t c);
// The code page 437 character of a code point, or 0 when it has none.
uint8_t unicode_cp437(uint32_t code_point);
// A host file name (UTF-8, or any bytes) as code page 437 text to show: a
// character it lacks, a control code or a byte that is no UTF-8 as "?".
std::string cp437_of_host_name(const std::string& name);
