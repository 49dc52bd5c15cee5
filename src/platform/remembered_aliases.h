// What the alias store remembers of every directory, for a reader that has
// only an 8.3 name and wants the host file it stood for.
#pragma once
#include <string>
#include <vector>

struct RememberedAlias {
    std::string folder; // the directory's real host path
    std::string name;   // the host name there
    std::string alias;  // the 8.3 name it is listed under, upper case
};

// Every alias of every directory's file in the store, in no set order;
// none when the store is off.
std::vector<RememberedAlias> remembered_aliases();
