// What a panel returns to the main loop besides ESC, F9 and F10: the panel
// to run next.
#pragma once

constexpr int PANEL_PIC = 1;
constexpr int PANEL_MIV = 2;
constexpr int PANEL_GROUP = 3;
