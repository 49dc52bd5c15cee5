// A tree of directories searched for PICs through the panel's searches.
#include "shell/add_pictures.h"
#include "platform/dos.h"
#include "readers/pic_search.h"
#include "shell/word_args.h"
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns the paths given on the command line into one ordered list of pictures. Each path is
// resolved on the host, translated to a DOS directory and searched there, one picture kind after
// another; a directory is then descended into, while a single file is looked up in its parent's
// listing. One Walk serves all the paths, so a directory reached twice is walked once.
constexpr size_t NO_LIMIT = SIZE_MAX;

struct Walk {
    FoundPictures* found;
    // Each host directory once, however links lead to it again.
    std::set<std::pair<dev_t, ino_t>> seen;
};

// The zeroed struct and the bound of one less than the array keep the name terminated. The host
// path is looked up from the lowered DOS name, so it may be spelled differently from that name.
AddPicture picture_of(const FoundEntry& entry, PicKind kind, const std::string& dir,
                      const char* disk)
{
    AddPicture p{};
    for (size_t i = 0; i + 1 < sizeof p.ahead.name && entry.data.name[i]; ++i) {
        p.ahead.name[i] = char(tolower(uint8_t(entry.data.name[i])));
    }
    p.ahead.kind = kind;
    p.ahead.dir = dir;
    std::string dos = dir + "\\" + p.ahead.name;
    p.host = dos_host_path_of(dos.c_str());
    snprintf(p.disk, sizeof p.disk, "%s", disk);
    return p;
}

bool first_visit(Walk& walk, const std::string& host)
{
    // stat follows links, so a link and its target give the same pair. A directory that cannot be
    // read here counts as new and is not recorded.
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) {
        return true;
    }
    return walk.seen.insert({st.st_dev, st.st_ino}).second;
}

// The directory's PICs, then its subdirectories'.
void walk_dir(Walk& walk, const std::string& dir)
{
    int left_out = 0;
    char disk[12];
    std::vector<FoundEntry> subdirs;
    dos_begin_listing();
    read_volume_label(dir.c_str(), disk, sizeof disk);
    for (size_t i = 0; i < PICTURE_KIND_COUNT; ++i) {
        const PictureKind& kind = PICTURE_KINDS[i];
        for (const FoundEntry& entry : find_pictures(dir.c_str(), kind, NO_LIMIT, &left_out)) {
            walk.found->pictures.push_back(picture_of(entry, kind.kind, dir, disk));
        }
    }
    subdirs = find_subdirs(dir.c_str(), NO_LIMIT, &left_out);
    // The listing ends before the descent, so each nested call opens its own with none still open.
    dos_end_listing();
    for (const FoundEntry& entry : subdirs) {
        // Following the parent entry would climb out of the tree that was named.
        if (strcmp(entry.data.name, "..") == 0) {
            continue;
        }
        std::string sub = dir + "\\" + entry.data.name;
        // Marked before it is walked, so a link back to a directory above ends here instead of
        // recursing forever.
        if (first_visit(walk, dos_host_path_of(sub.c_str()))) {
            walk_dir(walk, sub);
        }
    }
}

// A file named by itself: the PIC its directory lists under that name.
void add_file(Walk& walk, const fs::path& file, const std::string& dir)
{
    int left_out = 0;
    char disk[12];
    dos_begin_listing();
    read_volume_label(dir.c_str(), disk, sizeof disk);
    bool listed = false;
    for (size_t i = 0; i < PICTURE_KIND_COUNT && !listed; ++i) {
        const PictureKind& kind = PICTURE_KINDS[i];
        for (const FoundEntry& entry : find_pictures(dir.c_str(), kind, NO_LIMIT, &left_out)) {
            AddPicture p = picture_of(entry, kind.kind, dir, disk);
            std::error_code error;
            // Compares the files themselves, since the listed 8.3 name can differ from the host
            // name. A failed comparison counts as no match and the search goes on.
            if (fs::equivalent(p.host, file, error)) {
                walk.found->pictures.push_back(p);
                listed = true;
                break;
            }
        }
    }
    dos_end_listing();
    if (!listed) {
        walk.found->not_pictures.push_back(
            file.string() +
            ": not a picture kind Vimbral reads (GIF, JPEG, PNG, WebP, HEIC, AVIF)");
    }
}

} // namespace

bool find_add_pictures(const WordRun& run, const CommandWord& word,
                       const std::vector<std::string>& paths, FoundPictures* found)
{
    Walk walk{found, {}};
    for (const std::string& path : paths) {
        std::error_code error;
        fs::path real = fs::canonical(path, error);
        if (error) {
            word_error(run, word, "%s: %s", path.c_str(), error.message().c_str());
            return false;
        }
        bool is_dir = fs::is_directory(real, error);
        // Searches work on directories, so a file is represented by its parent here.
        std::string dos = dos_path_of_host(is_dir ? real.string() : real.parent_path().string());
        if (dos.empty()) {
            word_error(run, word, "%s: not on a drive Vimbral sees", path.c_str());
            return false;
        }
        if (!is_dir) {
            // With "pics" and "pics/sub" both named, the second is already marked by the first
            // walk and adds nothing.
            add_file(walk, real, dos);
        } else if (first_visit(walk, real.string())) {
            walk_dir(walk, dos);
        }
    }
    return true;
}
