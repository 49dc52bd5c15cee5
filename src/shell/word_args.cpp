// The arguments, places, start and messages the command words share.
#include "shell/word_args.h"
#include "platform/dos.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include "textui/dos_handlers.h"
#include <cstdarg>
#include <cstring>
#include <filesystem>

namespace {

// Takes a command word from its raw arguments to an open group and reports what stops it on the
// way. begin_group_word runs the steps in order: begin_word parses the options and applies the
// places, one_group_name checks the operand, and start_on_group starts the program and opens the
// file. The places go into the globals group_path, output_path and targa_prefix before startup,
// which fills in defaults only for those still empty. When begin_group_word returns true the
// caller owes a stop_word; when it returns false, nothing is left to close.
constexpr size_t MAX_GROUP_NAME = 8;

const WordOption* find_option(const CommandWord& word, const std::string& name)
{
    // The whole argument must match, so "-gDIR" is not taken as -g with a value.
    for (const WordOption& option : word.options) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// Takes a va_list so that both variadic error functions can share it; the list is used up by the
// one vfprintf.
void vword_error(const WordRun& run, const CommandWord& word, const char* format, va_list args)
{
    fprintf(run.err, "vimbral %s: ", word.name);
    vfprintf(run.err, format, args);
    fputc('\n', run.err);
}

// A directory the user names in a shell: a host directory of any length
// goes by its DOS path (8.3 names, so it fits far more often); anything
// else is taken as the DOS path it is.
std::string dos_place_of(const std::string& value)
{
    std::error_code error;
    // The error_code form reports a failure as false instead of throwing, and the value is then
    // returned as typed.
    if (value.empty() || !std::filesystem::is_directory(value, error)) {
        return value;
    }
    // canonical makes the path absolute and resolves links; if it fails, error is set and the
    // typed value is used in the end.
    std::string real = std::filesystem::canonical(value, error).string();
    std::string dos = error ? "" : dos_path_of_host(real);
    return dos.empty() ? value : dos;
}

bool set_place(const WordRun& run, const CommandWord& word, const WordArgs& args,
               const char* option, char* place)
{
    auto given = args.options.find(option);
    // An option not given is no error and leaves the place as it was.
    if (given == args.options.end()) {
        return true;
    }
    std::string dos = dos_place_of(given->second);
    // Checked before the copy, since snprintf would silently cut the path to 80 characters and
    // could leave the name of another directory.
    if (dos.size() > size_t(PATH_MAX_DOS)) {
        word_error(run, word, "%s %s: the path is longer than %d characters", option,
                   given->second.c_str(), PATH_MAX_DOS);
        return false;
    }
    snprintf(place, PATH_MAX_DOS + 1, "%s", dos.c_str());
    // place is already overwritten when this fails, so a caller must not go on to startup after
    // false.
    if (!validate_path(place)) {
        word_error(run, word, "%s %s: no such directory", option, given->second.c_str());
        return false;
    }
    return true;
}

std::string upper(std::string text)
{
    // Changes ASCII letters only, so the result does not depend on the locale.
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

bool parse_word_args(const WordRun& run, const CommandWord& word, WordArgs* args)
{
    bool options_end = false;
    // argv[0] is the program and argv[1] the command word, so its own arguments begin at 2.
    for (int i = 2; i < run.argc; ++i) {
        std::string arg = run.argv[i];
        // A lone "-" and an empty argument count as operands, as does everything after "--".
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            args->operands.push_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "--help") {
            args->help = true;
        } else if (const WordOption* option = find_option(word, arg)) {
            if (option->takes_value && i + 1 >= run.argc) {
                word_usage_error(run, word, "%s needs a value", arg.c_str());
                return false;
            }
            // The value is taken even if it begins with a dash. A repeated option keeps its last
            // value: "-g A -g B" leaves B. An option without a value is stored as "", so its
            // presence is what counts.
            args->options[arg] = option->takes_value ? run.argv[++i] : "";
        } else {
            word_usage_error(run, word, "no option %s", arg.c_str());
            return false;
        }
    }
    return true;
}

// True means the word may go on. False means it ends now with *code, which is WORD_DONE after
// --help and WORD_FAILED otherwise.
bool begin_word(const WordRun& run, const CommandWord& word, WordArgs* args, int* code)
{
    *code = WORD_FAILED;
    if (!parse_word_args(run, word, args)) {
        return false;
    }
    if (args->help) {
        print_help(run.out);
        *code = WORD_DONE;
        return false;
    }
    // Comes after the help answer, so --help works even without a data directory.
    if (word.needs_home && run.program.empty()) {
        word_error(run, word, "cannot create its data directory (set HOME or XDG_DATA_HOME)");
        return false;
    }
    return apply_place_options(run, word, *args);
}

void word_error(const WordRun& run, const CommandWord& word, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vword_error(run, word, format, args);
    va_end(args);
}

// For mistakes in the command line itself: the synopsis follows the message, unlike with
// word_error.
void word_usage_error(const WordRun& run, const CommandWord& word, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vword_error(run, word, format, args);
    va_end(args);
    print_synopsis(run.err, "Usage: ", word);
}

bool one_group_name(const WordRun& run, const CommandWord& word, const WordArgs& args,
                    std::string* name)
{
    if (args.operands.empty()) {
        word_usage_error(run, word, "which group? None was named");
        return false;
    }
    if (args.operands.size() > 1) {
        word_usage_error(run, word, "one group only, not also %s", args.operands[1].c_str());
        return false;
    }
    *name = args.operands[0];
    return group_name_taken(run, word, name);
}

// On success *name is changed to upper case, "trip" to "TRIP"; a refused name stays as typed for
// the message.
bool group_name_taken(const WordRun& run, const CommandWord& word, std::string* name)
{
    // As the group panel takes a new name: one listed back as it is.
    std::string file_name = *name + ".grp";
    if (name->size() > MAX_GROUP_NAME || !dos_name_shows_as_itself(file_name.c_str())) {
        word_error(run, word, "%s is no group name (1 to 8 letters, digits or !#$%%&'()-@^_`{}~)",
                   name->c_str());
        return false;
    }
    *name = upper(*name);
    return true;
}

bool apply_place_options(const WordRun& run, const CommandWord& word, const WordArgs& args)
{
    // The first place that fails ends the check, so only one message is printed.
    if (!set_place(run, word, args, "-g", group_path) ||
        !set_place(run, word, args, "-t", output_path)) {
        return false;
    }
    auto prefix = args.options.find("-f");
    if (prefix != args.options.end()) {
        snprintf(targa_prefix, sizeof targa_prefix, "%s", prefix->second.c_str());
        if (!targa_prefix_valid(targa_prefix)) {
            word_error(run, word, "-f %s: not a plain file name prefix", prefix->second.c_str());
            return false;
        }
    }
    return true;
}

// True leaves the program started and the group open. On false the message has been printed and
// shutdown has already run.
bool start_on_group(const WordRun& run, const CommandWord& word, const std::string& name)
{
    // startup installs the text error handler itself, so the graphics one below has to be
    // installed after it.
    startup(run.program.c_str(), false);
    // Nobody is there to answer "Hardware error": a failing disk fails the
    // call at once, and the word says what could not be done.
    install_graphics_error_handler();
    if (open_group_to_read(name.c_str())) {
        return true;
    }
    // A path of 80, a backslash, a name of 8, ".grp" and the final zero need 94 characters.
    char path[PATH_MAX_DOS + 16];
    snprintf(path, sizeof path, "%s\\%s.grp", group_path, name.c_str());
    uint8_t attrib = 0;
    // Asking for the attributes tells a file that is not there from one that is there but cannot
    // be opened as a group.
    if (dos_get_attributes(path, &attrib) != DOS_OK) {
        word_error(run, word, "no group %s in %s", name.c_str(), host_path_of(group_path).c_str());
    } else {
        word_error(run, word, "%s is not a group file, or cannot be read",
                   host_path_of(path).c_str());
    }
    // Undoes the startup above, because the caller does not call stop_word after false.
    shutdown();
    return false;
}

bool begin_group_word(const WordRun& run, const CommandWord& word, WordArgs* args,
                      std::string* name, int* code)
{
    if (!begin_word(run, word, args, code)) {
        return false;
    }
    *code = WORD_FAILED;
    // The name is checked first, so a bad one is refused without starting the program.
    return one_group_name(run, word, *args, name) && start_on_group(run, word, *name);
}

// The counterpart of a successful begin_group_word; the group is closed while the program is still
// up.
void stop_word()
{
    close_group();
    shutdown();
}

std::string host_path_of(const char* dos_path)
{
    std::string host = dos_host_path_of(dos_path);
    // With no host path known, the DOS path is returned so that a message still names the place.
    return host.empty() ? dos_path : host;
}
