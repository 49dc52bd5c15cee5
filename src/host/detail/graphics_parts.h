// What the parts of the graphics output share: chafa's canvas and the two
// ways of drawing a picture.
#pragma once
#include "host/graphics_present.h"

// The canvas for this many cells of this size, made again only when they change.
ChafaCanvas* canvas_for(GraphicsOutput& output, int columns, int rows, int cell_width,
                        int cell_height);
// Kitty, iTerm2 and sixel pictures, for a drawable_geometry.
void render_pixels(GraphicsOutput& output, const FrameSource& frame, const TermGeometry& terminal,
                   std::string& out);
// Unicode blocks, for a drawable_geometry.
void render_symbols(GraphicsOutput& output, const FrameSource& frame, const TermGeometry& terminal,
                    std::string& out);
