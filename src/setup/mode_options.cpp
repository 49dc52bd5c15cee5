// The three mode options: which of the modes the adapter offers are usable.
#include "graphics/video_modes.h"
#include "setup/setup_options.h"
#include "store/group_store.h"

namespace {

bool gate_open(int gate)
{
    switch (gate) {
    case GATE_800X600:
        return setup.use_800x600;
    case GATE_1024X768:
        return setup.use_1024x768;
    case GATE_1280X1024:
        return setup.use_1280x1024;
    default:
        return true;
    }
}

} // namespace

void apply_mode_options()
{
    for (VideoMode& m : mode_table.modes_256) {
        m.usable = m.detected && gate_open(m.gate);
    }
    for (VideoMode& m : mode_table.modes_hicolor) {
        m.usable = m.detected && gate_open(m.gate);
    }
    fit_display_mode();
}
