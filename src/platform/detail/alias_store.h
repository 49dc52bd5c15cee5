// Aliases remembered across runs, so a stored 8.3 name keeps naming the same
// host file: one small file per host directory in the program's data
// directory.
#pragma once
#include "platform/detail/dos_names.h"
#include <string>

// Where the files go ("" keeps aliases for the run only).
void alias_store_open(const std::string& store_dir);
bool alias_store_on();
// The aliases remembered for a directory (its real path); none when the
// store is off or holds nothing for it.
KeptAliases alias_store_load(const std::string& dir);
// Remembers them, with those another run may have added meanwhile (which
// then join `kept`). Failures are silent: the aliases hold for this run.
void alias_store_save(const std::string& dir, KeptAliases* kept);
