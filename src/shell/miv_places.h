// Where a MIV's picture may be. A MIV keeps only the picture's 8.3 name and
// its disk's volume label, not its folder. The alias store remembers, for
// each folder where the program handed out 8.3 aliases, the host name each
// stands for; so an aliased picture was in one of the folders that remember
// its alias, on a disk of its label. A name that is a plain 8.3 name got no
// alias, and nothing tells its folder.
#pragma once
#include <map>
#include <string>
#include <vector>

struct PicPlace {
    std::string folder; // the host directory
    std::string name;   // the picture's host name there
};

// What the alias store remembers, by upper-case alias, read once.
using AliasPlaces = std::multimap<std::string, PicPlace>;
AliasPlaces alias_places();

// The places of the picture a MIV was made of: the folders that remember
// its name as an alias, less those that lie now on a disk of another label
// than the MIV's (a folder not there now cannot be checked and stays).
std::vector<PicPlace> miv_places(const AliasPlaces& places, const std::string& pic_name,
                                 const std::string& disk_name);
