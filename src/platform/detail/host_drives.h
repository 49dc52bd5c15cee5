// How the drive table is found on the host.
#pragma once
#include "platform/dos.h"
#include <string>
#include <vector>

// C: = fs_root ("/" on a real host), then D:, E:, ... for the directories
// under <fs_root>/media/<user>, <fs_root>/run/media/<user> and <fs_root>/mnt,
// each group in name order. Media directories are labelled by their name,
// the others by the label of their file system.
std::vector<DriveEntry> scan_host_drives(const std::string& fs_root, const std::string& user);
// A name from /dev/disk/by-label, where udev writes unsafe bytes as \xNN.
std::string decode_udev_name(const std::string& name);
