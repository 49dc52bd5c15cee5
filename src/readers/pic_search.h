// A directory searched for what the PIC panel lists: its subdirectories in
// the order DOS finds them, then its pictures kind after kind (the kinds
// table's order), each kind in name order; and the volume label its MIVs
// name. The panel lists the current directory so, and the command line's
// add goes through a tree in the same order.
#pragma once
#include "platform/dos.h"
#include "readers/picture_kinds.h"
#include <cstddef>
#include <string>
#include <vector>

// An entry as DOS found it, with its name on the disk.
struct FoundEntry {
    DosFindData data;
    std::string real_name; // "" when it cannot be told
};

// `dir` is a DOS directory path, "" for the current directory. At most
// `room` entries are given, in the order below; the rest found are counted
// in *left_out.
// The subdirectories ("." left out, ".." as found).
std::vector<FoundEntry> find_subdirs(const char* dir, size_t room, int* left_out);
// The pictures of one kind, in name order whatever their extension.
std::vector<FoundEntry> find_pictures(const char* dir, const PictureKind& kind, size_t room,
                                      int* left_out);
// The label of the volume `dir` is on with every "." taken out, "none" for
// a volume without one: what a MIV made there names as its disk.
void read_volume_label(const char* dir, char* label, size_t size);
