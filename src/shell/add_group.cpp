// Opening, making and numbering the groups of a run of "vimbral add".
#include "shell/add_group.h"
#include "graphics/video_modes.h"
#include "platform/dos.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t MAX_NAME = 8;
constexpr int MIN_WIDTH = 72, MAX_WIDTH = 200, MIN_HEIGHT = 54, MAX_HEIGHT = 150;

bool read_type(const WordRun& run, const CommandWord& word, const std::string& value,
               GroupHeader& h)
{
    for (uint8_t type : {GROUP_GRAY, GROUP_DITHERED, GROUP_COLOR}) {
        if (value == group_type_name(type)) {
            h.group_type = type;
            return true;
        }
    }
    word_usage_error(run, word, "--type %s: gray, dithered or color", value.c_str());
    return false;
}

// "WxH": two numbers and nothing else.
bool read_pair(const std::string& value, int* width, int* height)
{
    char rest = 0;
    return sscanf(value.c_str(), "%dx%d%c", width, height, &rest) == 2;
}

bool read_size(const WordRun& run, const CommandWord& word, const std::string& value,
               GroupHeader& h)
{
    int width = 0, height = 0;
    if (!read_pair(value, &width, &height) || width < MIN_WIDTH || width > MAX_WIDTH ||
        height < MIN_HEIGHT || height > MAX_HEIGHT) {
        word_usage_error(run, word, "--size %s: WxH, %d to %d by %d to %d", value.c_str(),
                         MIN_WIDTH, MAX_WIDTH, MIN_HEIGHT, MAX_HEIGHT);
        return false;
    }
    h.miv_width = uint8_t(width);
    h.miv_height = uint8_t(height);
    return true;
}

std::string usable_modes(const VideoMode* modes, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (modes[i].usable) {
            text += (text.empty() ? "" : ", ") + std::to_string(modes[i].width) + "x" +
                    std::to_string(modes[i].height);
        }
    }
    return text;
}

// The display mode of the type's list of that size; it must be usable.
bool read_mode(const WordRun& run, const CommandWord& word, const std::string& value,
               GroupHeader& h)
{
    int count = 0;
    const VideoMode* modes = type_modes(h.group_type, &count);
    int width = 0, height = 0;
    if (read_pair(value, &width, &height)) {
        for (int i = 0; i < count; ++i) {
            if (modes[i].usable && modes[i].width == width && modes[i].height == height) {
                h.display_mode = uint8_t(i);
                return true;
            }
        }
    }
    word_usage_error(run, word, "--mode %s: a %s group may be shown in %s", value.c_str(),
                     group_type_name(h.group_type), usable_modes(modes, count).c_str());
    return false;
}

std::string path_of(const std::string& name)
{
    return std::string(group_path) + "\\" + name + ".grp";
}

bool exists(const std::string& path)
{
    uint8_t attrib = 0;
    return dos_get_attributes(path.c_str(), &attrib) == DOS_OK;
}

std::string described(const GroupHeader& h)
{
    return std::string(group_type_name(h.group_type)) + " " + std::to_string(h.miv_width) + "x" +
           std::to_string(h.miv_height);
}

// Opens the group `name`, making it with `settings` where there is none.
bool open_or_make(const WordRun& run, const CommandWord& word, const std::string& name,
                  const GroupHeader& settings)
{
    std::string path = path_of(name);
    if (path.size() > size_t(PATH_MAX_DOS)) {
        word_error(run, word, "%s: the group path is longer than %d characters",
                   host_path_of(path.c_str()).c_str(), PATH_MAX_DOS);
        return false;
    }
    if (!exists(path)) {
        switch (create_group_file(path.c_str(), settings)) {
        case GROUP_CREATED:
            break;
        case GROUP_BUSY:
            word_error(run, word, "another program is changing group %s", name.c_str());
            return false;
        default:
            word_error(run, word, "cannot write %s", host_path_of(path.c_str()).c_str());
            return false;
        }
    }
    if (!open_group(name.c_str())) {
        word_error(run, word, "%s is not a group file, or cannot be written",
                   host_path_of(path.c_str()).c_str());
        return false;
    }
    return true;
}

} // namespace

bool read_group_options(const WordRun& run, const CommandWord& word, const WordArgs& args,
                        AddGroups* groups)
{
    GroupHeader& h = groups->settings;
    h = new_group_header();
    auto type = args.options.find("--type");
    auto size = args.options.find("--size");
    auto mode = args.options.find("--mode");
    if (type != args.options.end() && !read_type(run, word, type->second, h)) {
        return false;
    }
    if (h.group_type == GROUP_COLOR) {
        if (!colour_offered()) {
            word_error(run, word, "--type color: no HiColor display mode is usable");
            return false;
        }
        // As the settings dialog gives a group turned "color".
        h.display_mode = uint8_t(first_usable_mode(GROUP_COLOR));
    }
    if (size != args.options.end() && !read_size(run, word, size->second, h)) {
        return false;
    }
    return mode == args.options.end() || read_mode(run, word, mode->second, h);
}

bool open_named_group(const WordRun& run, const CommandWord& word, const WordArgs& args,
                      AddGroups* groups)
{
    groups->number = 1;
    if (!open_or_make(run, word, groups->base, groups->settings)) {
        return false;
    }
    const GroupHeader& h = group.header;
    const GroupHeader& asked = groups->settings;
    bool differs = (args.has("--type") && h.group_type != asked.group_type) ||
                   (args.has("--size") &&
                    (h.miv_width != asked.miv_width || h.miv_height != asked.miv_height)) ||
                   (args.has("--mode") && h.display_mode != asked.display_mode);
    if (differs) {
        word_error(run, word, "group %s is a %s group and keeps its settings", groups->base.c_str(),
                   described(h).c_str());
        close_group();
        return false;
    }
    // The groups a split makes are made as this one is.
    GroupHeader same = h;
    same.miv_count = 0;
    memset(same.reserved, 0, sizeof same.reserved);
    groups->settings = same;
    return true;
}

bool open_next_group(const WordRun& run, const CommandWord& word, AddGroups* groups)
{
    const GroupHeader& settings = groups->settings;
    close_group();
    for (;;) {
        ++groups->number;
        std::string name = add_group_name(*groups);
        if (!open_or_make(run, word, name, settings)) {
            return false;
        }
        const GroupHeader& h = group.header;
        if (h.group_type != settings.group_type || h.miv_width != settings.miv_width ||
            h.miv_height != settings.miv_height) {
            word_error(run, word, "group %s is a %s group, not %s as %s is", name.c_str(),
                       described(h).c_str(), described(settings).c_str(), groups->base.c_str());
            close_group();
            return false;
        }
        if (h.miv_count < MAX_MIVS) {
            return true;
        }
        close_group(); // full already: the next one
    }
}

std::string add_group_name(const AddGroups& groups)
{
    return groups.number == 1 ? groups.base : numbered_group_name(groups.base, groups.number);
}

std::string numbered_group_name(const std::string& base, int number)
{
    std::string digits = std::to_string(number);
    return base.substr(0, MAX_NAME - std::min(digits.size(), MAX_NAME)) + digits;
}
