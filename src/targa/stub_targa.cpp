// Placeholders until the real targa code lands; each goes as it is built.
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "targa/targa.h"

bool write_targa_page(bool rgb332) { return {}; }
bool write_targa_grey() { return {}; }
bool write_targa_rgb332() { return {}; }
bool write_targa_hicolor() { return {}; }
