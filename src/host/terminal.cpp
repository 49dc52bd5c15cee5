// Placeholder terminal host: plain standard output until the real one lands.
#include "host/terminal.h"

void terminal_install() {}
