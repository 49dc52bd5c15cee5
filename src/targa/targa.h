// Saving the page on screen as the next free numbered Targa file.
#pragma once

bool write_targa_page(bool rgb332);
bool write_targa_grey();
bool write_targa_rgb332();
bool write_targa_hicolor();
