// The drive table: host directories as drives C:, D:, ..., and their labels.
#include "platform/detail/dos_names.h"
#include "platform/detail/dos_state.h"
#include "platform/detail/host_drives.h"
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

// Builds the drive table from host directories and remembers which drive is current. At start-up
// dos_init_host_drives passes the user's name to scan_host_drives, which lists the root and the
// mounted media, and dos_set_drives turns that list into table slots. A slot's index is its letter
// minus 'A', so D: is slot 3. Both globals are rewritten together by dos_set_drives, while
// dos_select_drive moves only the current one.
DriveState dos_drives[DOS_DRIVE_COUNT];
int dos_drive = 2;

namespace {

constexpr size_t LABEL_MAX = 11;

// "/mnt/a/../b/" becomes "/mnt/b". The size test keeps a lone "/" from being stripped to nothing,
// and an empty path also gives "/".
std::string normal_root(const std::string& path)
{
    std::string root = std::filesystem::path(path).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    return root.empty() ? "/" : root;
}

std::string clean_label(const std::string& label)
{
    // Cutting comes before trimming because the cut can leave spaces at the end: "My Backup  Disk"
    // is cut to 11 characters and ends as "MY BACKUP".
    std::string text = upper_ascii(label.substr(0, LABEL_MAX));
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The label of the file system a directory lies on, from /dev/disk/by-label.
std::string file_system_label(const std::string& dir)
{
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
        return "";
    }
    DIR* labels = opendir("/dev/disk/by-label");
    if (!labels) {
        return "";
    }
    std::string found;
    while (const dirent* d = readdir(labels)) {
        struct stat device;
        std::string path = std::string("/dev/disk/by-label/") + d->d_name;
        // stat follows the link to the block device, so its st_rdev can be matched with st_dev,
        // the device that holds the directory.
        if (d->d_name[0] != '.' && stat(path.c_str(), &device) == 0 && S_ISBLK(device.st_mode) &&
            device.st_rdev == st.st_dev) {
            found = decode_udev_name(d->d_name);
            break;
        }
    }
    closedir(labels);
    return found;
}

std::string user_name()
{
    // A user id without a passwd entry falls back to USER; an empty result makes the scan skip the
    // per-user media directories.
    if (const passwd* pw = getpwuid(getuid())) {
        return pw->pw_name;
    }
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// The directories right under `parent`, sorted by name.
std::vector<std::string> subdirectories(const std::string& parent)
{
    std::vector<std::string> dirs;
    std::error_code error;
    // Stepped with an error code: a range-for's step throws on a read error.
    std::filesystem::directory_iterator it(parent, error), end;
    for (; !error && it != end; it.increment(error)) {
        // A separate error code, so one unreadable entry is skipped without ending the loop. A
        // missing parent sets the outer one and gives an empty list.
        std::error_code kind_error;
        if (it->is_directory(kind_error)) {
            dirs.push_back(it->path().string());
        }
    }
    std::sort(dirs.begin(), dirs.end());
    return dirs;
}

} // namespace

std::string decode_udev_name(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); i++) {
        // An escape takes four characters: in "MY\x20DISK" the "20" is read as hex and gives a
        // space. One cut short at the end is copied as it stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            out += char(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

void dos_set_drives(const std::vector<DriveEntry>& drives)
{
    for (DriveState& drive : dos_drives) {
        drive = DriveState{};
    }
    // -1 means no drive chosen yet, so the first entry with a valid letter becomes current;
    // without one, the index goes back to 2.
    dos_drive = -1;
    for (const DriveEntry& entry : drives) {
        char letter = upper_ascii(std::string(1, entry.letter))[0];
        if (letter < 'A' || letter > 'Z') {
            continue;
        }
        DriveState& drive = dos_drives[letter - 'A'];
        drive.present = true;
        drive.host_root = normal_root(entry.host_root);
        drive.label = clean_label(entry.label);
        if (dos_drive < 0) {
            dos_drive = letter - 'A';
        }
    }
    if (dos_drive < 0) {
        dos_drive = 2;
    }
}

std::vector<DriveEntry> scan_host_drives(const std::string& fs_root, const std::string& user)
{
    std::string top = normal_root(fs_root);
    // Empty for "/", so that appending "/mnt" does not give "//mnt".
    std::string base = top == "/" ? "" : top;
    std::vector<DriveEntry> drives{DriveEntry{'C', top, file_system_label(top)}};
    std::vector<std::string> media;
    if (!user.empty()) {
        std::string user_media = base + "/media/" + user;
        std::string user_run_media = base + "/run/media/" + user;
        for (const std::string& dir : subdirectories(user_media)) {
            media.push_back(dir);
        }
        for (const std::string& dir : subdirectories(user_run_media)) {
            media.push_back(dir);
        }
    }
    size_t named = media.size(); // these carry their label in their name
    for (const std::string& dir : subdirectories(base + "/mnt")) {
        media.push_back(dir);
    }
    std::set<std::string> seen;
    char letter = 'D';
    for (size_t i = 0; i < media.size() && letter <= 'Z'; i++) {
        std::error_code error;
        std::string real = std::filesystem::canonical(media[i], error).string();
        // The resolved path serves only to spot duplicates; a skipped entry uses up no letter, so
        // the letters stay consecutive from D.
        if (error || !seen.insert(real).second) {
            continue; // the same volume reached twice
        }
        std::string label = i < named ? std::filesystem::path(media[i]).filename().string()
                                      : file_system_label(media[i]);
        drives.push_back(DriveEntry{letter++, media[i], label});
    }
    return drives;
}

void dos_init_host_drives()
{
    dos_set_drives(scan_host_drives("/", user_name()));
}

// INT 21h AH=0Eh
int dos_select_drive(int drive)
{
    // An absent or out-of-range drive leaves the current one alone. The result is the same either
    // way, so a caller learns the outcome from dos_current_drive.
    if (drive >= 0 && drive < DOS_DRIVE_COUNT && dos_drives[drive].present) {
        dos_drive = drive;
    }
    return DOS_DRIVE_COUNT;
}

// INT 21h AH=19h
int dos_current_drive()
{
    return dos_drive;
}
