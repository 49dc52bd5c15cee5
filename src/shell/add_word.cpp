// "vimbral add GROUP PATH...": every PIC under the paths made into a MIV of
// the group on every core, through the making "Add to group" uses, and
// appended in their order as the panels append them. A picture that cannot
// be made is reported and gone past; a full group ends the run, or with
// --split the run goes on in numbered groups; SIGINT stops it after the MIV
// being appended.
#include "miv/batch_turn.h"
#include "miv/making_ahead.h"
#include "platform/ending.h"
#include "setup/setup_options.h"
#include "shell/add_group.h"
#include "shell/add_pictures.h"
#include "shell/add_progress.h"
#include "shell/startup.h"
#include "shell/word_args.h"
#include "store/group_store.h"
#include "textui/dos_handlers.h"
#include "textui/quiet_port.h"
#include "textui/text_screen.h"
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WORD_REFUSED = 1; // done, but some pictures were not added
constexpr int KEEP_NOT_GIVEN = -1;

struct AddRun {
    const WordRun& run;
    const CommandWord& word;
    AddGroups groups;
    AddProgress progress{};
    size_t refused = 0;
    std::vector<std::string> filled; // the groups added to, in order
};

// "yes" or "no"; KEEP_NOT_GIVEN without the option.
bool read_keep_aspect(const WordRun& run, const CommandWord& word, const WordArgs& args, int* keep)
{
    auto given = args.options.find("--keep-aspect");
    *keep = KEEP_NOT_GIVEN;
    if (given == args.options.end()) {
        return true;
    }
    if (given->second == "yes" || given->second == "no") {
        *keep = given->second == "yes" ? 1 : 0;
        return true;
    }
    word_usage_error(run, word, "--keep-aspect %s: yes or no", given->second.c_str());
    return false;
}

void report(AddRun& a, const std::string& what, const char* why)
{
    clear_progress(a.progress);
    fprintf(a.run.err, "vimbral %s: %s: %s\n", a.word.name, what.c_str(),
            why[0] ? why : "cannot be made");
    ++a.refused;
}

// The group is full: the next one with --split, else the run ends here.
bool room_for_more(AddRun& a, size_t left)
{
    if (group.header.miv_count < MAX_MIVS) {
        return true;
    }
    clear_progress(a.progress);
    if (!a.groups.split) {
        word_error(a.run, a.word,
                   "group %s is full (%d MIVs): %zu pictures not added (--split goes on in "
                   "numbered groups)",
                   add_group_name(a.groups).c_str(), MAX_MIVS, left);
        return false;
    }
    return open_next_group(a.run, a.word, &a.groups);
}

// The MIV made appended to the open group, or the next one where another
// program has filled it meanwhile.
bool append(AddRun& a, const AddPicture& p, size_t left)
{
    for (int tries = 0; tries < 2; ++tries) {
        if (append_miv(p.ahead.name, p.disk)) {
            std::string name = add_group_name(a.groups);
            if (a.filled.empty() || a.filled.back() != name) {
                a.filled.push_back(name);
            }
            return true;
        }
        if (group.header.miv_count < MAX_MIVS || !room_for_more(a, left)) {
            break;
        }
    }
    clear_progress(a.progress);
    word_error(a.run, a.word, "%s: its MIV could not be written to group %s", p.host.c_str(),
               add_group_name(a.groups).c_str());
    return false;
}

// Every picture in its turn; WORD_FAILED when the run could not finish.
int add_all(AddRun& a, const std::vector<AddPicture>& pictures, uint8_t keep)
{
    std::vector<AheadPicture> ahead;
    ahead.reserve(pictures.size());
    for (const AddPicture& p : pictures) {
        ahead.push_back(p.ahead);
    }
    QuietPort quiet{};
    start_quiet_port(quiet, nullptr);
    auto making = std::make_unique<MivMaking>();
    start_making(*making, quiet.port);
    making->resample.target = MivOutput{nullptr, nullptr}; // the PixelBlock, current_header
    MakingRequest request = making_request(nullptr, 0, a.groups.settings, keep);
    start_progress(a.progress, a.run.err, pictures.size());
    MakingAhead workers(ahead.data(), int(ahead.size()), request, quiet.port);
    for (size_t i = 0; i < pictures.size(); ++i) {
        size_t left = pictures.size() - i;
        if (interrupt_requested()) {
            clear_progress(a.progress);
            word_error(a.run, a.word, "stopped (SIGINT): %zu pictures not gone through", left);
            return WORD_FAILED;
        }
        if (!room_for_more(a, left)) {
            return WORD_FAILED;
        }
        const AddPicture& p = pictures[i];
        request.name = p.ahead.name;
        request.kind = p.ahead.kind;
        request.dir = p.ahead.dir.c_str();
        TurnResult turn =
            make_turn(workers, int(i), making->reading, making->resample, request, true);
        if (turn.end == TURN_MADE) {
            if (!append(a, p, left)) {
                return WORD_FAILED;
            }
        } else if (turn.end == TURN_STOPPED) {
            report(a, p.host, "stopped");
        } else {
            report(a, p.host, turn.reason);
        }
        show_progress(a.progress, i + 1);
    }
    clear_progress(a.progress);
    return WORD_DONE;
}

int add_found(AddRun& a, const WordArgs& args, int keep_given)
{
    std::vector<std::string> paths(args.operands.begin() + 1, args.operands.end());
    FoundPictures found;
    if (!read_group_options(a.run, a.word, args, &a.groups) ||
        !find_add_pictures(a.run, a.word, paths, &found)) {
        return WORD_FAILED;
    }
    for (const std::string& note : found.not_pictures) {
        fprintf(a.run.err, "vimbral %s: %s\n", a.word.name, note.c_str());
        ++a.refused;
    }
    if (!open_named_group(a.run, a.word, args, &a.groups)) {
        return WORD_FAILED;
    }
    // Nobody is there to answer: Ask is No.
    uint8_t keep = keep_given != KEEP_NOT_GIVEN ? uint8_t(keep_given) : setup.keep_aspect == 1;
    int code = add_all(a, found.pictures, keep);
    if (a.progress.shown) {
        fprintf(a.run.err, "vimbral %s: %zu of %zu pictures added\n", a.word.name,
                found.pictures.size() + found.not_pictures.size() - a.refused,
                found.pictures.size() + found.not_pictures.size());
    }
    return code;
}

} // namespace

int run_add_word(const WordRun& run, const CommandWord& word)
{
    WordArgs args;
    int code = WORD_FAILED;
    if (!begin_word(run, word, &args, &code)) {
        return code;
    }
    if (args.operands.size() < 2) {
        word_usage_error(run, word, "which group, and which pictures?");
        return WORD_FAILED;
    }
    AddRun a{run, word, {}, {}, 0, {}};
    // Made under the name as given, as the group panel makes it as typed.
    a.groups.base = args.operands[0];
    a.groups.split = args.has("--split");
    std::string listed = a.groups.base;
    int keep = KEEP_NOT_GIVEN;
    if (!group_name_taken(run, word, &listed) || !read_keep_aspect(run, word, args, &keep)) {
        return WORD_FAILED;
    }
    startup(run.program.c_str(), false);
    // Nobody is there to answer "Hardware error": a failing disk fails the
    // call at once. What the store would show goes to standard error.
    install_graphics_error_handler();
    screen_ready = false;
    catch_interrupts();
    code = add_found(a, args, keep);
    stop_word();
    // As the group panel lists them.
    for (std::string name : a.filled) {
        for (char& c : name) {
            c = char(toupper(uint8_t(c)));
        }
        fprintf(run.out, "%s\n", name.c_str());
    }
    if (fflush(run.out) != 0) {
        word_error(run, word, "standard output: %s", strerror(errno));
        return WORD_FAILED;
    }
    if (code == WORD_DONE && a.refused > 0) {
        return WORD_REFUSED;
    }
    return code;
}
