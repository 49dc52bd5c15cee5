// Saving the page on screen as the next free numbered Targa file.
#pragma once
#include "platform/dos.h"
#include <string>

// The directory that receives the Targa files, and their name's prefix.
extern char output_path[PATH_MAX_DOS + 1];
extern char targa_prefix[7];

bool write_targa_page(bool rgb332);
bool write_targa_grey();
bool write_targa_rgb332();
bool write_targa_hicolor();
// The name the next page would be written under; false when every number is
// taken, so that writing would overwrite the last one.
bool next_targa_name(std::string* name);
// A prefix the files can be named with: at most 6 characters that make,
// with the number, a plain name listed back as it is ("<prefix>00.TGA"); so
// no path, drive, dot, space or accented letter.
bool targa_prefix_valid(const char* prefix);
