// The command words beside the interactive command line ("vimbral WORD
// ..."): each runs without a terminal and ends with an exit status a script
// can test.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

constexpr int WORD_DONE = 0;
constexpr int WORD_FAILED = 2;

// What a word runs with.
struct WordRun {
    int argc;
    char** argv;         // the whole command line; argv[1] is the word
    std::string program; // the program's DOS path, "" when its data directory cannot be made
    const char* version;
    FILE* out;
    FILE* err;
};

struct WordOption {
    const char* name; // "-g", "--json"
    bool takes_value;
};

struct CommandWord {
    const char* name;
    const char* synopsis; // its arguments, as the help and its usage errors show them
    const char* summary;  // what it does, in one line of the help
    std::vector<WordOption> options;
    bool needs_home; // runs only with the program's data directory
    int (*run)(const WordRun& run, const CommandWord& word);
    // The key it gives when the program waits for one; null gives ESC,
    // which answers any question with "no" and closes any message.
    int (*answer)();
};

// The word argv[1] names, or null: the interactive program.
const CommandWord* command_word(int argc, char** argv);
int run_command_word(const CommandWord& word, const WordRun& run);
// The key the running word gives the program when it waits for one.
int command_word_key();

// The help (standard output of --help) and the version line.
void print_help(FILE* out);
// "vimbral" and the word's arguments after `lead`, over as many lines as
// they take.
void print_synopsis(FILE* out, const char* lead, const CommandWord& word);
void print_version(FILE* out, const char* version);

// The words, each in a file of its own.
int run_add_word(const WordRun& run, const CommandWord& word);
int run_sheet_word(const WordRun& run, const CommandWord& word);
int sheet_word_answer();
int run_list_word(const WordRun& run, const CommandWord& word);
