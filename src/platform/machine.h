// Bringing the emulated PC up: memory, drives, current directory, adapter.
#pragma once
#include <string>

// A fresh machine: memory cleared, the host's drives, the current drive and
// directory where the process was started, the default adapter.
void machine_boot();
// The program's path as DOS would pass it: VIMBRAL.EXE in the per-user
// program directory ($XDG_DATA_HOME/vimbral, else ~/.local/share/vimbral),
// created when missing. Empty when that directory cannot be made.
std::string machine_program_path();
