// "vimbral sheet GROUP": the group's contact sheet shown page by page as the
// interactive program shows it, with F9 given at each page end, so each
// page is written by the same code and to the same bytes as F9 writes.
#include "display/contact_sheet.h"
#include "shell/word_args.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int NEXT_PAGE = ' ';

struct SheetRun {
    const WordRun* run;
    const CommandWord* word;
    bool saving;      // F9 was given: the page is being written
    std::string file; // to this DOS name
    int pages;
    bool failed;
};

SheetRun sheet;

void page_not_written()
{
    std::string file = host_path_of(sheet.file.c_str());
    std::string dir = host_path_of(output_path);
    if (access(dir.c_str(), W_OK) != 0) {
        word_error(*sheet.run, *sheet.word, "page %d: cannot write in %s: %s", sheet.pages + 1,
                   dir.c_str(), strerror(errno));
    } else {
        word_error(*sheet.run, *sheet.word, "page %d could not be written as %s", sheet.pages + 1,
                   file.c_str());
    }
}

} // namespace

// At a page end the show waits for a key: F9, and once the page is written,
// the key that turns it. A wait in text mode is the message that it could
// not be written; ESC closes it and ends the show.
int sheet_word_answer()
{
    if (sheet.failed) {
        return KEY_ESC;
    }
    if (text_screen.text_mode_active) {
        sheet.failed = true;
        page_not_written();
        return KEY_ESC;
    }
    if (sheet.saving) {
        sheet.saving = false;
        ++sheet.pages;
        fprintf(sheet.run->out, "%s\n", host_path_of(sheet.file.c_str()).c_str());
        return NEXT_PAGE;
    }
    // F9 with every name taken overwrites the last: a sheet of more pages
    // than names would keep only its last one there.
    if (!next_targa_name(&sheet.file)) {
        sheet.failed = true;
        word_error(*sheet.run, *sheet.word, "page %d: %s00.tga to %s99.tga are all taken in %s",
                   sheet.pages + 1, targa_prefix, targa_prefix, host_path_of(output_path).c_str());
        return KEY_ESC;
    }
    sheet.saving = true;
    return KEY_F9;
}

int run_sheet_word(const WordRun& run, const CommandWord& word)
{
    WordArgs args;
    std::string name;
    int code = WORD_FAILED;
    if (!begin_group_word(run, word, &args, &name, &code)) {
        return code;
    }
    sheet = SheetRun{&run, &word, false, "", 0, false};
    int count = group.header.miv_count;
    show_group(nullptr);
    stop_word();
    if (fflush(run.out) != 0) {
        word_error(run, word, "standard output: %s", strerror(errno));
        return WORD_FAILED;
    }
    if (sheet.failed) {
        return WORD_FAILED;
    }
    if (count == 0) {
        word_error(run, word, "group %s has no MIVs: no page written", name.c_str());
    }
    return WORD_DONE;
}
