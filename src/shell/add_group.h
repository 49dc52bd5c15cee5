// The groups "vimbral add" appends to: the one named, with its own settings
// when it exists, else made with those the options give (the settings
// dialog's defaults and ranges); with --split, after it the numbered groups
// of the same settings that its MIVs go on into once it is full.
#pragma once
#include "shell/word_args.h"
#include "store/group_store.h"
#include <string>

struct AddGroups {
    std::string base;     // the group named, as given
    int number;           // of the open group: 1 for the one named, then 2, 3, ...
    GroupHeader settings; // of a group made now
    bool split;
};

// The new group's settings from --type, --size and --mode (the mode needs
// the usable modes, so this runs once the program is up). False, with a
// message, for a value they cannot have.
bool read_group_options(const WordRun& run, const CommandWord& word, const WordArgs& args,
                        AddGroups* groups);
// Opens the group named, or makes it. An existing group keeps its settings:
// options that ask for others are refused. False, with a message.
bool open_named_group(const WordRun& run, const CommandWord& word, const WordArgs& args,
                      AddGroups* groups);
// After a full group, the next numbered one with room and the same type
// and size, made where there is none. False, with a message.
bool open_next_group(const WordRun& run, const CommandWord& word, AddGroups* groups);
// The open group's name.
std::string add_group_name(const AddGroups& groups);
// The name of the nth group of a split: the name with n behind it, cut to 8.
std::string numbered_group_name(const std::string& base, int number);
