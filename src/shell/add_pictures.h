// The pictures "vimbral add" makes, found under the paths it is given: a
// directory's PICs in the PIC panel's order, then its subdirectories' in
// the order the panel lists them, each the same way; a file named by itself
// where it is a PIC.
#pragma once
#include "miv/making_ahead.h"
#include "shell/command_words.h"
#include <string>
#include <vector>

struct AddPicture {
    AheadPicture
        ahead;        // the 8.3 name in lower case, as the panel lists it, its kind, its directory
    std::string host; // its path on the host, for messages
    char disk[12];    // the volume label its MIV names
};

struct FoundPictures {
    std::vector<AddPicture> pictures;
    // Files named that are no PIC, each "PATH: why", for standard error.
    std::vector<std::string> not_pictures;
};

// False, with a message, when a path is not there or lies where DOS does
// not reach; nothing is found then.
bool find_add_pictures(const WordRun& run, const CommandWord& word,
                       const std::vector<std::string>& paths, FoundPictures* found);
