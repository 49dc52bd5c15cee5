// Pictures in Unicode blocks, drawn by chafa. Only the cells the drawn part
// of the frame covers go to chafa: its contrast lift for 16 colours looks at
// every pixel it is given, and the black around a picture smaller than the
// mode would turn its colours to grey and olive.
#include "host/detail/graphics_parts.h"
#include "host/graphics_present.h"
#include <algorithm>

namespace {

// The cells (of columns x rows for the whole frame) over pixels that are not black.
SymbolCells drawn_cells(const std::vector<uint8_t>& rgba, int width, int height, int columns,
                        int rows)
{
    int left = width, right = 0, top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rgba[size_t(y) * size_t(width) * 4];
        for (int x = 0; x < width; ++x) {
            if (const uint8_t* p = row + size_t(x) * 4; p[0] | p[1] | p[2]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    SymbolCells box;
    if (left >= right) {
        return box;
    }
    box.column = int(int64_t(left) * columns / width);
    box.row = int(int64_t(top) * rows / height);
    box.columns = int((int64_t(right) * columns + width - 1) / width) - box.column;
    box.rows = int((int64_t(bottom) * rows + height - 1) / height) - box.row;
    return box;
}

bool inside(const SymbolCells& inner, const SymbolCells& outer)
{
    return inner.columns == 0 || (inner.column >= outer.column && inner.row >= outer.row &&
                                  inner.column + inner.columns <= outer.column + outer.columns &&
                                  inner.row + inner.rows <= outer.row + outer.rows);
}

// chafa's rows of Unicode blocks, each put at `column` from `row` on.
void place_rows(const char* text, size_t length, int column, int row, std::string& out)
{
    cursor_to(row, column, out);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            cursor_to(++row, column, out);
        } else {
            out += text[i];
        }
    }
}

} // namespace

void fit_picture(int width, int height, const TermGeometry& area, int* columns, int* rows)
{
    int64_t aspect_w = std::max(width, 1), aspect_h = std::max(height, 1);
    if (int64_t(width) * 5 == int64_t(height) * 8) {
        aspect_w = 4; // 16:10 modes filled a 4:3 monitor
        aspect_h = 3;
    }
    int64_t box_w = int64_t(area.columns) * area.cell_width;
    int64_t box_h = int64_t(area.rows) * area.cell_height;
    int64_t picture_w = box_w, picture_h = box_h;
    if (box_w * aspect_h > box_h * aspect_w) {
        picture_w = box_h * aspect_w / aspect_h;
    } else {
        picture_h = box_w * aspect_h / aspect_w;
    }
    auto cells = [](int64_t pixels, int cell, int most) {
        int64_t n = (pixels + cell / 2) / std::max(cell, 1);
        return int(std::clamp<int64_t>(n, 1, std::max(most, 1)));
    };
    *columns = cells(picture_w, area.cell_width, area.columns);
    *rows = cells(picture_h, area.cell_height, area.rows);
}

void render_symbols(GraphicsOutput& output, const FrameSource& frame, const TermGeometry& terminal,
                    std::string& out)
{
    int columns, rows;
    fit_picture(frame.width, frame.height, terminal, &columns, &rows);
    frame_rgba(frame, output.rgba);
    SymbolCells cells = drawn_cells(output.rgba, frame.width, frame.height, columns, rows);
    // The frame pixels under those cells, and where they go in the window.
    int x0 = int(int64_t(cells.column) * frame.width / columns);
    int y0 = int(int64_t(cells.row) * frame.height / rows);
    int width = int(int64_t(cells.column + cells.columns) * frame.width / columns) - x0;
    int height = int(int64_t(cells.row + cells.rows) * frame.height / rows) - y0;
    cells.column += std::max(0, (terminal.columns - columns) / 2);
    cells.row += std::max(0, (terminal.rows - rows) / 2);
    SymbolCells& last = output.symbol_cells;
    if (!inside(last, cells)) {
        // Within the window: it may have become smaller since.
        int columns_left = std::min(last.columns, terminal.columns - last.column);
        int rows_left = std::min(last.rows, terminal.rows - last.row);
        fill_black(last.column, last.row, columns_left, rows_left, output.colours, out);
    }
    last = cells;
    if (cells.columns == 0 || width <= 0 || height <= 0) {
        return;
    }
    ChafaCanvas* canvas =
        canvas_for(output, cells.columns, cells.rows, std::max(terminal.cell_width, 1),
                   std::max(terminal.cell_height, 1));
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED,
                                 &output.rgba[(size_t(y0) * size_t(frame.width) + size_t(x0)) * 4],
                                 width, height, frame.width * 4);
    GString* text = chafa_canvas_print(canvas, output.info);
    place_rows(text->str, text->len, cells.column, cells.row, out);
    g_string_free(text, TRUE);
}
