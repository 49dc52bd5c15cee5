// Placeholder until the real code of setup_options.h lands; delete it then.
#include "shell/setup_options.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void load_setup() {}
void save_setup() {}
SetupOptions setup{};
