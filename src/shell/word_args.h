// What the command words share: their arguments, the group and Targa
// places, the start of the program without a screen, and their messages.
#pragma once
#include "shell/command_words.h"
#include <map>
#include <string>
#include <vector>

struct WordArgs {
    std::vector<std::string> operands;
    std::map<std::string, std::string> options; // given ones, with their values ("" for a flag)
    bool help = false;

    bool has(const char* option) const { return options.count(option) != 0; }
};

// Reads the arguments after the word: its options (anywhere, each value
// the next argument, "--" ending them), "--help", and operands. False, with
// a message, on an option it does not take or a value missing.
bool parse_word_args(const WordRun& run, const CommandWord& word, WordArgs* args);

// Reads the arguments, answers --help, and takes -g, -t and -f: true when
// the word goes on, else false with the exit code in *code.
bool begin_word(const WordRun& run, const CommandWord& word, WordArgs* args, int* code);

// "vimbral WORD: <message>" on standard error.
void word_error(const WordRun& run, const CommandWord& word, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The same, then the word's usage line: for a command line it cannot take.
void word_usage_error(const WordRun& run, const CommandWord& word, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The one group named on the command line; false, with a message, when
// there is none, more than one, or a name no group can have.
bool one_group_name(const WordRun& run, const CommandWord& word, const WordArgs& args,
                    std::string* name);
// A group name as given: true, with the name in upper case as it is
// listed, when a group can have it; else false with a message.
bool group_name_taken(const WordRun& run, const CommandWord& word, std::string* name);
// -g, -t and -f as the interactive program takes them, but for a word a
// host directory of any length is taken too. False, with a message.
bool apply_place_options(const WordRun& run, const CommandWord& word, const WordArgs& args);

// Brings the program up as the interactive one starts (its setup file,
// display modes and buffers), on no screen, and opens the group to read.
// False, with a message naming what is wrong; the program is then down again.
bool start_on_group(const WordRun& run, const CommandWord& word, const std::string& name);
// All of the above for a word on one group: true when it goes on with the
// group open, else false with the exit code in *code.
bool begin_group_word(const WordRun& run, const CommandWord& word, WordArgs* args,
                      std::string* name, int* code);
// Closes the group and takes the program down again.
void stop_word();

// The host path of a DOS path, for messages and output.
std::string host_path_of(const char* dos_path);
