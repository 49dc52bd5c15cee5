// Records the host work of directory searches while it lives: each read of
// a directory and each stat of an entry, with its host path.
#pragma once
#include "platform/dos.h"
#include <map>
#include <string>

struct DosTouches {
    DosTouches();
    ~DosTouches();
    DosTouches(const DosTouches&) = delete;
    DosTouches& operator=(const DosTouches&) = delete;

    // How often each host path had this touch.
    std::map<std::string, int> of(DosTouch touch) const;
    int count(DosTouch touch, const std::string& host_path) const;
    void clear();
};
