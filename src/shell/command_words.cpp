// The table of command words, the choice between a word and the
// interactive program, and the help and version texts.
#include "shell/command_words.h"
#include "textui/keys.h"
#include <cstring>

namespace {

// Picks a command word from a table by the first argument and runs it through the row's function
// pointer. The same table supplies the help's list of words, so a new row is found and documented
// together. While a word runs, a shared pointer to its row lets requests for a key be answered by
// that word.
int run_help(const WordRun& run, const CommandWord&)
{
    print_help(run.out);
    return WORD_DONE;
}

int run_version(const WordRun& run, const CommandWord&)
{
    print_version(run.out, run.version);
    return WORD_DONE;
}

// Each word is one row here and one file of its own.
const CommandWord WORDS[] = {
    {"add",
     "add GROUP PATH... [-g path] [--type gray|dithered|color]\n"
     "[--size WxH] [--mode WxH] [--keep-aspect yes|no] [--split]",
     "every picture under the PATHs made into a MIV of GROUP, on every core",
     {{"-g", true},
      {"--type", true},
      {"--size", true},
      {"--mode", true},
      {"--keep-aspect", true},
      {"--split", false}},
     true,
     run_add_word,
     nullptr},
    {"sheet",
     "sheet GROUP [-g path] [-t path] [-f prefix]",
     "every page of GROUP's contact sheet written as a Targa file",
     {{"-g", true}, {"-t", true}, {"-f", true}},
     true,
     run_sheet_word,
     sheet_word_answer},
    {"list",
     "list GROUP [-g path] [--json]",
     "GROUP's MIVs, one line each (tab-separated), or as JSON",
     {{"-g", true}, {"--json", false}},
     true,
     run_list_word,
     nullptr},
    {"--help", "--help", "this help", {}, false, run_help, nullptr},
    {"--version", "--version", "the version", {}, false, run_version, nullptr},
};

// Null except while run_command_word is inside a word's function.
const CommandWord* running = nullptr;

// The options here belong to the interactive program and are not in the table, so this text has to
// be kept in step by hand.
const char* const HELP_HEAD =
    "Usage: vimbral [-v] [-g path] [-t path] [-f filename]\n"
    "       vimbral WORD ...\n"
    "\n"
    "Without a word, Vimbral starts in the terminal (at least 80 x 25):\n"
    "  -v           print the display modes found, wait for a key, then start\n"
    "  -g path      directory of the group files\n"
    "  -t path      directory that receives Targa files\n"
    "  -f filename  Targa file prefix (at most 6 characters, default \"vl\")\n"
    "\n"
    "Words (no terminal needed; options may come before or after GROUP):\n";

// The statuses named here repeat WORD_DONE, WORD_FAILED and the add word's own 1; change them
// together.
const char* const HELP_TAIL =
    "\n"
    "The groups, the setup file setup.vl and the remembered 8.3 names (aliases/)\n"
    "live in $XDG_DATA_HOME/vimbral, else ~/.local/share/vimbral. A word ends\n"
    "with status 0 when it is done and 2 when it could not be done, saying why\n"
    "on standard error; add ends with 1 when it went past pictures it could not\n"
    "make. The manual page vimbral(1) tells more.\n";

} // namespace

// Only the first argument is compared, and exactly, so "-g path list" gives null and goes to the
// interactive program.
const CommandWord* command_word(int argc, char** argv)
{
    if (argc < 2) {
        return nullptr;
    }
    for (const CommandWord& word : WORDS) {
        if (strcmp(argv[1], word.name) == 0) {
            return &word;
        }
    }
    return nullptr;
}

int run_command_word(const CommandWord& word, const WordRun& run)
{
    // Set before the call because the word may be asked for a key while it runs, and reset
    // afterwards so that later requests get ESC.
    running = &word;
    int code = word.run(run, word);
    running = nullptr;
    return code;
}

int command_word_key()
{
    return running && running->answer ? running->answer() : KEY_ESC;
}

// Its later lines stand under the word's first argument, whatever leads
// the first ("Usage: " or the help's indent).
void print_synopsis(FILE* out, const char* lead, const CommandWord& word)
{
    const char* line = word.synopsis;
    // With the help's two-space lead and "add" this is 2 + 8 + 3 + 1 = 14, the column where GROUP
    // starts. With "Usage: " in front it is 19.
    int under = int(strlen(lead) + strlen("vimbral ") + strlen(word.name) + 1);
    fprintf(out, "%svimbral ", lead);
    for (bool first = true;; first = false) {
        const char* end = strchr(line, '\n');
        int length = end ? int(end - line) : int(strlen(line));
        // The first line gets a width of 0 and so no padding. The precision stops the print before
        // the newline, and both starred arguments must be int.
        fprintf(out, "%*s%.*s\n", first ? 0 : under, "", length, line);
        if (!end) {
            return;
        }
        line = end + 1;
    }
}

void print_help(FILE* out)
{
    fputs(HELP_HEAD, out);
    // Words appear in table order, with the two help words last.
    for (const CommandWord& word : WORDS) {
        print_synopsis(out, "  ", word);
        fprintf(out, "      %s\n", word.summary);
    }
    fputs(HELP_TAIL, out);
}

void print_version(FILE* out, const char* version)
{
    fprintf(out, "vimbral %s\n", version);
}
