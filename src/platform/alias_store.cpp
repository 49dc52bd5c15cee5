// The alias store: for each host directory a file named by a hash of the
// directory's real path, holding that path and then pairs of host name and
// alias, every field ended by a zero byte (the one byte no name can hold).
#include "platform/detail/alias_store.h"
#include "platform/remembered_aliases.h"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string store_dir;

std::string store_file(const std::string& dir)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a: stable across builds
    for (unsigned char c : dir) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char name[24];
    snprintf(name, sizeof name, "/%016llx", static_cast<unsigned long long>(hash));
    return store_dir + name;
}

bool read_all(const std::string& path, std::string* bytes)
{
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[4096];
    ssize_t n = 0;
    while (ok && (n = read(fd, buffer, sizeof buffer)) > 0) {
        bytes->append(buffer, size_t(n));
    }
    close(fd);
    return ok && n == 0;
}

bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::vector<std::string> fields_of(const std::string& bytes)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end = bytes.find('\0'); end != std::string::npos;
         start = end + 1, end = bytes.find('\0', start)) {
        fields.push_back(bytes.substr(start, end - start));
    }
    return fields; // a torn last field is dropped
}

} // namespace

void alias_store_open(const std::string& dir)
{
    store_dir = dir;
    if (!dir.empty()) {
        mkdir(dir.c_str(), 0700);
    }
}

bool alias_store_on()
{
    return !store_dir.empty();
}

KeptAliases alias_store_load(const std::string& dir)
{
    KeptAliases kept;
    std::string bytes;
    if (!alias_store_on() || !read_all(store_file(dir), &bytes)) {
        return kept;
    }
    std::vector<std::string> fields = fields_of(bytes);
    if (fields.empty() || fields[0] != dir) {
        return kept; // another directory's file under the same hash
    }
    for (size_t i = 1; i + 1 < fields.size(); i += 2) {
        if (!fields[i].empty() && is_valid_83(fields[i + 1])) {
            kept.emplace(fields[i], fields[i + 1]);
        }
    }
    return kept;
}

void alias_store_save(const std::string& dir, KeptAliases* kept)
{
    if (!alias_store_on()) {
        return;
    }
    for (const auto& [name, alias] : alias_store_load(dir)) {
        kept->emplace(name, alias);
    }
    std::string bytes = dir + '\0';
    for (const auto& [name, alias] : *kept) {
        bytes += name;
        bytes += '\0';
        bytes += alias;
        bytes += '\0';
    }
    // Written beside the old file and renamed over it: a run that ends
    // halfway leaves the old file whole.
    std::string path = store_file(dir);
    std::string part = path + ".new" + std::to_string(getpid());
    unlink(part.c_str()); // left by a run that ended here
    int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    bool ok = write_all(fd, bytes);
    ok = close(fd) == 0 && ok;
    if (!ok || rename(part.c_str(), path.c_str()) != 0) {
        unlink(part.c_str());
    }
}

std::vector<RememberedAlias> remembered_aliases()
{
    std::vector<RememberedAlias> all;
    DIR* dir = alias_store_on() ? opendir(store_dir.c_str()) : nullptr;
    if (!dir) {
        return all;
    }
    while (const dirent* entry = readdir(dir)) {
        std::string path = store_dir + "/" + entry->d_name;
        std::string bytes;
        if (entry->d_name[0] == '.' || !read_all(path, &bytes)) {
            continue;
        }
        std::vector<std::string> fields = fields_of(bytes);
        // Only a directory's own file: not a part left by a run that ended.
        if (fields.empty() || store_file(fields[0]) != path) {
            continue;
        }
        for (size_t i = 1; i + 1 < fields.size(); i += 2) {
            if (!fields[i].empty() && is_valid_83(fields[i + 1])) {
                all.push_back(RememberedAlias{fields[0], fields[i], fields[i + 1]});
            }
        }
    }
    closedir(dir);
    return all;
}
