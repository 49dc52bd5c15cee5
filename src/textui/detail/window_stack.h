// The window stack's own entry points for the rest of the text screen code.
#pragma once

// Empties the window stack (start of a run).
void reset_windows();
