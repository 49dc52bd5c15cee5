// "vimbral list GROUP": the group's MIVs read from its file (headers only),
// one tab-separated line each or one JSON document, with where each
// picture is when the alias store can tell.
#include "shell/miv_places.h"
#include "shell/text_fields.h"
#include "shell/word_args.h"
#include "store/group_store.h"
#include <cerrno>
#include <cstring>

namespace {

// Lists the MIVs of one group as text on run.out. run_list_word opens the group through
// begin_group_word, then read_mivs copies each MIV's header into a ListedMiv and adds the places
// miv_places finds for its name and disk. stop_word closes the group as soon as the headers are
// copied, whether or not all could be read. Only after a full read does tsv_text or json_text
// build the output, as one string written in a single step.
struct ListedMiv {
    std::string name, disk;
    std::vector<PicPlace> places;
    unsigned pic_width, pic_height, image_width, image_height;
};

// The real name when every place agrees on it; "" when nothing tells.
std::string real_name(const ListedMiv& miv)
{
    // With no places there is no places[0] for the loop and the last line to use.
    if (miv.places.empty()) {
        return "";
    }
    // Two folders that both hold "Sunset at sea.jpg" still give that name; one differing name
    // makes the answer "".
    for (const PicPlace& place : miv.places) {
        if (place.name != miv.places[0].name) {
            return "";
        }
    }
    return miv.places[0].name;
}

// The folder when exactly one place is left; "" when several or none are.
std::string folder(const ListedMiv& miv)
{
    return miv.places.size() == 1 ? miv.places[0].folder : "";
}

// A header field may fill its whole width with no closing zero, so the scan stops at size.
std::string field_of(const char* bytes, size_t size)
{
    return std::string(bytes, strnlen(bytes, size));
}

// On failure mivs holds the MIVs before the bad one, and run_list_word works out that one's number
// from their count.
bool read_mivs(std::vector<ListedMiv>* mivs)
{
    // Read once here, so the alias store is not gone through again for each MIV.
    AliasPlaces places = alias_places();
    for (int i = 0; i < group.header.miv_count; ++i) {
        if (!get_miv_header(i)) {
            return false;
        }
        // This refers to the one shared header, which the next get_miv_header call replaces, so
        // the values are copied into miv within this pass.
        const MivHeader& h = current_header;
        ListedMiv miv{field_of(h.pic_name, sizeof h.pic_name),
                      field_of(h.disk_name, sizeof h.disk_name),
                      {},
                      h.pic_width,
                      h.pic_height,
                      h.image_width,
                      h.image_height};
        miv.places = miv_places(places, miv.name, miv.disk);
        mivs->push_back(std::move(miv));
    }
    return true;
}

// Number, name, real name, folder, picture size, MIV size, disk.
std::string tsv_text(const std::vector<ListedMiv>& mivs)
{
    std::string text;
    // Four numbers of up to 10 digits, two x, a tab and the final zero take 44 characters.
    char sizes[64];
    for (size_t i = 0; i < mivs.size(); ++i) {
        const ListedMiv& m = mivs[i];
        snprintf(sizes, sizeof sizes, "%ux%u\t%ux%u", m.pic_width, m.pic_height, m.image_width,
                 m.image_height);
        // sizes goes in unescaped because its tab is wanted: it separates the picture size column
        // from the MIV size column.
        text += std::to_string(i + 1) + '\t' + tsv_field(m.name) + '\t' + tsv_field(real_name(m)) +
                '\t' + tsv_field(folder(m)) + '\t' + sizes + '\t' + tsv_field(m.disk) + '\n';
    }
    return text;
}

std::string json_or_null(const std::string& text)
{
    // An unknown name or folder becomes null without quotes, where the tab-separated form leaves
    // the field empty.
    return text.empty() ? "null" : json_string(text);
}

std::string json_places(const std::vector<PicPlace>& places)
{
    std::string text = "[";
    for (const PicPlace& place : places) {
        // The opening bracket alone has size 1, so the first place gets no comma before it.
        text += text.size() > 1 ? ", " : "";
        text += "{\"folder\": " + json_string(place.folder) +
                ", \"name\": " + json_string(place.name) + "}";
    }
    return text + "]";
}

std::string json_text(const std::string& name, const std::vector<ListedMiv>& mivs)
{
    const GroupHeader& h = group.header;
    char sizes[160];
    snprintf(sizes, sizeof sizes, "\"type\": \"%s\", \"miv_width\": %u, \"miv_height\": %u",
             group_type_name(h.group_type), h.miv_width, h.miv_height);
    std::string text = "{\"group\": " + json_string(name) + ", " + sizes + ",\n \"mivs\": [";
    for (size_t i = 0; i < mivs.size(); ++i) {
        const ListedMiv& m = mivs[i];
        // The buffer can be used again because the group's values were already copied into text.
        snprintf(sizes, sizeof sizes,
                 "\"pic_width\": %u, \"pic_height\": %u, \"image_width\": %u, "
                 "\"image_height\": %u",
                 m.pic_width, m.pic_height, m.image_width, m.image_height);
        text += i ? ",\n  " : "\n  ";
        text += "{\"number\": " + std::to_string(i + 1) + ", \"name\": " + json_string(m.name) +
                ", \"real_name\": " + json_or_null(real_name(m)) +
                ", \"folder\": " + json_or_null(folder(m)) +
                ", \"places\": " + json_places(m.places) + ", " + sizes +
                ", \"disk\": " + json_string(m.disk) + "}";
    }
    return text + (mivs.empty() ? "]}\n" : "\n ]}\n");
}

} // namespace

int run_list_word(const WordRun& run, const CommandWord& word)
{
    WordArgs args;
    std::string name;
    int code = WORD_FAILED;
    // After --help the word ends here too, with code set to WORD_DONE rather than a failure.
    if (!begin_group_word(run, word, &args, &name, &code)) {
        return code;
    }
    std::vector<ListedMiv> mivs;
    bool read = read_mivs(&mivs);
    stop_word();
    // All or nothing: a script never gets half a listing that looks whole.
    if (!read) {
        // If MIVs 1 and 2 were read, size() is 2 and the message names MIV 3.
        word_error(run, word, "MIV %zu of %s cannot be read", mivs.size() + 1, name.c_str());
        return WORD_FAILED;
    }
    std::string text = args.has("--json") ? json_text(name, mivs) : tsv_text(mivs);
    fputs(text.c_str(), run.out);
    // fputs may only fill the buffer; flushing here brings out a write error, such as a full disk,
    // while it can still change the exit code.
    if (fflush(run.out) != 0) {
        word_error(run, word, "standard output: %s", strerror(errno));
        return WORD_FAILED;
    }
    return WORD_DONE;
}
