// Placeholder until the real code of setup_dialog.h lands; delete it then.
#include "shell/setup_dialog.h"
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void setup_dialog() {}
const char* setup_row_text(int row)
{
    return "";
}
int setup_keys(int key, int* current, int* top, int* count)
{
    return {};
}
