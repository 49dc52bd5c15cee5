// Pictures in pixels: scaled here, not by chafa or the terminal, whose
// filters garble the one-pixel label font, and centred in the window. Sixel
// is written without chafa: its palette is a median cut over pixels, so on a
// plain background (a contact sheet, a small GIF) the small areas of colour
// lose theirs; the host's cut is over distinct colours.
#include "host/detail/graphics_parts.h"
#include "host/graphics_present.h"
#include "host/picture_scale.h"
#include "host/sixel_encode.h"
#include "host/sixel_palette.h"
#include <algorithm>
#include <cstring>

PicturePlace place_picture(const GraphicsOutput& output, const FrameSource& frame,
                           const TermGeometry& terminal)
{
    TermGeometry area = drawable_geometry(terminal);
    int cell_width = area.cell_width;
    int cell_height = area.cell_height;
    int rows = std::max(1, area.rows - 1);
    int box_width = int(std::min<int64_t>(int64_t(area.columns) * cell_width, MAX_SCREEN_SIDE));
    int box_height = int(std::min<int64_t>(int64_t(rows) * cell_height, MAX_SCREEN_SIDE));
    bool sixel = output.mode == PixelMode::SIXEL;
    if (sixel) {
        // Sixel comes in bands of six rows: the last band must end above the last row.
        box_height = std::max(1, box_height / 6 * 6);
        if (output.sixel_width > 0 && output.sixel_height > 0) {
            box_width = std::min(box_width, output.sixel_width);
            box_height = std::min(box_height, std::max(1, output.sixel_height / 6 * 6));
        }
    }
    PicturePlace place{};
    PictureFit fit = fit_picture_in(frame.width, frame.height, box_width, box_height);
    place.width = fit.visible_width;
    place.height = fit.visible_height;
    place.shown_width = fit.width;
    place.shown_height = fit.height;
    place.cut_left = fit.cut_left;
    place.cut_top = fit.cut_top;
    if (sixel) {
        place.image_width = place.width;
        place.image_height = (place.height + 5) / 6 * 6;
    } else {
        // kitty and iTerm2 fit an image to whole cells: fill them, the picture in the middle.
        place.image_width = (place.width + cell_width - 1) / cell_width * cell_width;
        place.image_height = (place.height + cell_height - 1) / cell_height * cell_height;
        place.left = (place.image_width - place.width) / 2;
        place.top = (place.image_height - place.height) / 2;
    }
    int image_columns = (place.image_width + cell_width - 1) / cell_width;
    int image_rows = (place.image_height + cell_height - 1) / cell_height;
    place.column = std::max(0, (area.columns - image_columns) / 2);
    place.row = std::max(0, (rows - image_rows) / 2);
    return place;
}

void compose_picture(GraphicsOutput& output, const FrameSource& frame, const PicturePlace& place)
{
    frame_rgba(frame, output.rgba);
    size_t pixels = size_t(place.image_width) * size_t(place.image_height);
    output.image.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        static const uint8_t BLACK[4] = {0, 0, 0, 255};
        memcpy(&output.image[i * 4], BLACK, 4);
    }
    size_t stride = size_t(place.image_width) * 4;
    uint8_t* at = output.image.data() + size_t(place.top) * stride + size_t(place.left) * 4;
    if (place.width == place.shown_width && place.height == place.shown_height) {
        area_scale(output.rgba.data(), frame.width, frame.height, at, stride, place.width,
                   place.height);
        return;
    }
    // Cut: the visible part of the picture at its shown size.
    const uint8_t* shown = output.rgba.data();
    if (place.shown_width != frame.width || place.shown_height != frame.height) {
        output.shown.resize(size_t(place.shown_width) * size_t(place.shown_height) * 4);
        area_scale(output.rgba.data(), frame.width, frame.height, output.shown.data(),
                   size_t(place.shown_width) * 4, place.shown_width, place.shown_height);
        shown = output.shown.data();
    }
    for (int y = 0; y < place.height; ++y) {
        size_t from =
            (size_t(place.cut_top + y) * size_t(place.shown_width) + size_t(place.cut_left)) * 4;
        memcpy(at + size_t(y) * stride, shown + from, size_t(place.width) * 4);
    }
}

void render_pixels(GraphicsOutput& output, const FrameSource& frame, const TermGeometry& terminal,
                   std::string& out)
{
    int cell_width = terminal.cell_width; // drawable_geometry's: 1 and more
    int cell_height = terminal.cell_height;
    PicturePlace place = place_picture(output, frame, terminal);
    compose_picture(output, frame, place);
    cursor_to(place.row, place.column, out);
    if (output.mode == PixelMode::SIXEL) {
        index_colours(output.image.data(), output.image.size() / 4, output.indexes, output.palette);
        encode_sixel(IndexedFrame{output.indexes.data(), output.indexes.size(), place.image_width,
                                  place.image_height, output.palette},
                     out);
        return;
    }
    // The image has the cells' own pixel size: the terminal shows it as it is.
    ChafaCanvas* canvas = canvas_for(output, place.image_width / cell_width,
                                     place.image_height / cell_height, cell_width, cell_height);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, output.image.data(),
                                 place.image_width, place.image_height, place.image_width * 4);
    GString* text = chafa_canvas_print(canvas, output.info);
    out.append(text->str, text->len);
    g_string_free(text, TRUE);
}
