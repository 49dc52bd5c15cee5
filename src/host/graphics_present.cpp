// Frame buffer to a terminal picture: what the terminal can show and how
// chafa is set up for it. chafa's terminal database says what the terminal
// can show; the host adds what only the terminal's answer tells (sixel) and
// what a multiplexer hides.
#include "host/graphics_present.h"
#include "host/detail/graphics_parts.h"
#include <algorithm>
#include <cstring>

namespace {

// Decides how a terminal can show the emulated screen, sets chafa up for that and turns frames
// into RGBA pixels. graphics_output_open looks the terminal up, picks the mode, adds missing
// sequences and builds the configuration, each step using what the ones before it stored in
// GraphicsOutput. render_picture then checks the frame and passes it with a usable geometry to the
// drawing for blocks or for pixels. canvas_for keeps one canvas in the same structure between
// frames, and graphics_output_close releases everything held there.
const char* env_value(char** environment, const char* name)
{
    return g_environ_getenv(environment, name);
}

// A null text gives false, so the value of an unset variable can be passed straight in.
bool starts_with(const char* text, const char* prefix)
{
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

// tmux and screen pass no kitty or iTerm2 images; sixel only where the
// multiplexer itself answers that it has it.
bool in_multiplexer(char** environment)
{
    // TMUX and STY count when set at all, whatever their value. TERM is tested as well because it
    // usually crosses a remote login where the other two do not; "screen-256color" matches by its
    // prefix.
    const char* term = env_value(environment, "TERM");
    return env_value(environment, "TMUX") || env_value(environment, "STY") ||
           starts_with(term, "screen") || starts_with(term, "tmux");
}

// Terminals with kitty graphics that chafa's database knows only by TERM.
bool kitty_by_environment(char** environment)
{
    const char* program = env_value(environment, "TERM_PROGRAM");
    return env_value(environment, "KITTY_WINDOW_ID") ||
           starts_with(env_value(environment, "TERM"), "xterm-ghostty") ||
           (program && strcmp(program, "ghostty") == 0);
}

PixelMode choose_mode(char** environment, ChafaTermInfo* info, bool sixel_answer)
{
    PixelMode chosen;
    // A valid setting wins over everything detected, even inside a multiplexer. Any other value
    // falls through to detection.
    if (parse_graphics_setting(env_value(environment, "VIMBRAL_GRAPHICS"), &chosen)) {
        return chosen;
    }
    // Must come before the kitty and iTerm2 tests, since programs in a multiplexer can inherit
    // variables such as KITTY_WINDOW_ID from the terminal around it.
    if (in_multiplexer(environment)) {
        return sixel_answer ? PixelMode::SIXEL : PixelMode::SYMBOLS;
    }
    // The order is the preference: a terminal with several of these abilities gets kitty first,
    // then iTerm2, then sixel.
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1) ||
        kitty_by_environment(environment)) {
        return PixelMode::KITTY;
    }
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
        return PixelMode::ITERM;
    }
    if (sixel_answer || chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
        return PixelMode::SIXEL;
    }
    return PixelMode::SYMBOLS;
}

// The sequences of a mode chosen by hand or by the terminal's answer, taken
// from a terminal chafa knows to have them.
void add_mode_sequences(ChafaTermInfo* info, PixelMode mode)
{
    // One variable and the null that ends the list; only the first slot is ever filled.
    const char* source_env[] = {nullptr, nullptr};
    switch (mode) {
    case PixelMode::KITTY:
        source_env[0] = "TERM=xterm-kitty";
        break;
    case PixelMode::ITERM:
        source_env[0] = "TERM_PROGRAM=iTerm.app";
        break;
    case PixelMode::SIXEL:
        source_env[0] = "TERM=mlterm";
        break;
    case PixelMode::SYMBOLS:
        return;
    }
    ChafaTermInfo* source =
        chafa_term_db_detect(chafa_term_db_get_default(), const_cast<gchar**>(source_env));
    // Fills in only the sequences that info lacks, so the terminal's own entries stay. The
    // borrowed description can be released right after.
    chafa_term_info_supplement(info, source);
    chafa_term_info_unref(source);
}

// The colour sequences chafa prints Unicode blocks with, from a terminal
// known to have them, where the terminal's own entry lacks them.
void add_colour_sequences(ChafaTermInfo* info, ColourKind colours)
{
    // Only direct colour needs COLORTERM; the 256 and the 16 colour kinds both take their
    // sequences from the plain xterm-256color entry.
    const char* direct[] = {"TERM=xterm-256color", "COLORTERM=truecolor", nullptr};
    const char* indexed[] = {"TERM=xterm-256color", nullptr};
    ChafaTermInfo* source =
        chafa_term_db_detect(chafa_term_db_get_default(),
                             const_cast<gchar**>(colours == ColourKind::DIRECT ? direct : indexed));
    chafa_term_info_supplement(info, source);
    chafa_term_info_unref(source);
}

ChafaCanvasMode symbol_colours(ColourKind colours)
{
    switch (colours) {
    case ColourKind::DIRECT:
        return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourKind::PALETTE_256:
        // The 240 colours leave out the first 16 of the palette, which vary with the terminal's
        // theme.
        return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourKind::ANSI_16:
        break;
    }
    return CHAFA_CANVAS_MODE_INDEXED_16;
}

ChafaPixelMode chafa_mode(PixelMode mode)
{
    switch (mode) {
    case PixelMode::SIXEL:
        return CHAFA_PIXEL_MODE_SIXELS;
    case PixelMode::KITTY:
        return CHAFA_PIXEL_MODE_KITTY;
    case PixelMode::ITERM:
        return CHAFA_PIXEL_MODE_ITERM2;
    case PixelMode::SYMBOLS:
        break;
    }
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

// Unicode blocks as the chafa command makes them by default: its symbol
// set, no dithering, the average colour of a cell's parts, and its contrast
// and saturation lift only with 16 colours.
void set_symbol_options(GraphicsOutput& output)
{
    ChafaSymbolMap* map = chafa_symbol_map_new();
    if (output.console_font) {
        // The console font has the half and full blocks of code page 437.
        for (gunichar c : {0x20u, 0x2580u, 0x2584u, 0x2588u, 0x258Cu, 0x2590u}) {
            chafa_symbol_map_add_by_range(map, c, c);
        }
    } else {
        chafa_symbol_map_apply_selectors(map, "block+border+space-wide-inverted", nullptr);
    }
    // The configuration takes its own copy of the map, so the map is released here.
    chafa_canvas_config_set_symbol_map(output.config, map);
    chafa_symbol_map_unref(map);
    chafa_canvas_config_set_canvas_mode(output.config, symbol_colours(output.colours));
    chafa_canvas_config_set_preprocessing_enabled(output.config,
                                                  output.colours == ColourKind::ANSI_16);
    chafa_canvas_config_set_dither_mode(output.config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_color_extractor(output.config, CHAFA_COLOR_EXTRACTOR_AVERAGE);
    chafa_canvas_config_set_color_space(output.config, CHAFA_COLOR_SPACE_RGB);
    chafa_canvas_config_set_work_factor(output.config, 0.5f);
}

void make_config(GraphicsOutput& output)
{
    output.config = chafa_canvas_config_new();
    // output.mode must be set by now, and for symbols also output.colours and output.console_font,
    // which set_symbol_options reads.
    chafa_canvas_config_set_pixel_mode(output.config, chafa_mode(output.mode));
    if (output.mode == PixelMode::SYMBOLS) {
        set_symbol_options(output);
    } else {
        chafa_canvas_config_set_canvas_mode(output.config, CHAFA_CANVAS_MODE_TRUECOLOR);
    }
}

uint8_t level8(uint8_t level6)
{
    // The top two bits are repeated at the bottom so the full range is reached: 63 gives 252 + 3 =
    // 255, 32 gives 130 and 0 stays 0. The mask drops bits above the six of a palette level.
    return uint8_t((level6 & 63) << 2 | (level6 & 63) >> 4);
}

uint8_t channel8(unsigned channel5)
{
    // The same widening from five bits: 31 gives 248 + 7 = 255 and 16 gives 132. The caller must
    // have masked the channel to 0..31.
    return uint8_t(channel5 << 3 | channel5 >> 2);
}

} // namespace

// True only for a whole name, in capitals or not: "Kitty" is taken, "kitty2" is not. For a null or
// unknown text *mode is left untouched.
bool parse_graphics_setting(const char* text, PixelMode* mode)
{
    struct Name {
        const char* name;
        PixelMode mode;
    };
    static const Name NAMES[] = {{"kitty", PixelMode::KITTY},
                                 {"sixel", PixelMode::SIXEL},
                                 {"iterm", PixelMode::ITERM},
                                 {"symbols", PixelMode::SYMBOLS}};
    if (!text) {
        return false;
    }
    for (const Name& n : NAMES) {
        if (g_ascii_strcasecmp(text, n.name) == 0) {
            *mode = n.mode;
            return true;
        }
    }
    return false;
}

void graphics_output_open(GraphicsOutput& output, char** environment, bool sixel_answer)
{
    // Releases what an earlier open left, so the output can be opened again for another terminal.
    graphics_output_close(output);
    output.info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
    // The mode is chosen before any sequences are added, because choose_mode takes a sequence in
    // info as proof that the terminal has it.
    output.mode = choose_mode(environment, output.info, sixel_answer);
    add_mode_sequences(output.info, output.mode);
    output.colours = terminal_colour_kind(environment);
    add_colour_sequences(output.info, output.colours);
    // Must be known before make_config, which picks the block characters by it.
    output.console_font = starts_with(env_value(environment, "TERM"), "linux");
    make_config(output);
}

void graphics_output_close(GraphicsOutput& output)
{
    if (output.canvas) {
        chafa_canvas_unref(output.canvas);
    }
    if (output.config) {
        chafa_canvas_config_unref(output.config);
    }
    if (output.info) {
        chafa_term_info_unref(output.info);
    }
    // Clears the released pointers, so a second close does nothing and render_picture draws
    // nothing until the next open.
    output = GraphicsOutput{};
}

void frame_rgba(const FrameSource& frame, std::vector<uint8_t>& rgba)
{
    // Widened before the multiplication, so a large frame does not overflow int.
    size_t pixels = size_t(frame.width) * size_t(frame.height);
    size_t bytes_per_pixel = frame.bits == 16 ? 2 : 1;
    rgba.assign(pixels * 4, 0);
    // The frame may hold fewer bytes than its size asks for, and only whole pixels are read: 5
    // bytes at 16 bits give 2 pixels.
    size_t available = std::min(pixels, frame.length / bytes_per_pixel);
    uint8_t* out = rgba.data();
    if (bytes_per_pixel == 1) {
        // The palette is widened once per frame, so each pixel costs only a copy of four bytes.
        uint8_t palette[256][4];
        for (int i = 0; i < 256; ++i) {
            palette[i][0] = level8(frame.dac[i][0]);
            palette[i][1] = level8(frame.dac[i][1]);
            palette[i][2] = level8(frame.dac[i][2]);
            palette[i][3] = 255;
        }
        for (size_t i = 0; i < available; ++i) {
            memcpy(out + i * 4, palette[frame.pixels[i]], 4);
        }
    } else {
        for (size_t i = 0; i < available; ++i) {
            // The low byte comes first: 00h 7Ch makes 0x7C00, whose red is 31 and so 255, with
            // green and blue 0. Bit 15 is ignored.
            unsigned w = frame.pixels[2 * i] | frame.pixels[2 * i + 1] << 8;
            out[i * 4] = channel8(w >> 10 & 31);
            out[i * 4 + 1] = channel8(w >> 5 & 31);
            out[i * 4 + 2] = channel8(w & 31);
            out[i * 4 + 3] = 255;
        }
    }
    // Pixels the frame had no data for keep the zeros from assign and get full alpha, so they show
    // as black, not as transparent.
    for (size_t i = available; i < pixels; ++i) {
        out[i * 4 + 3] = 255;
    }
}

// The canvas for this many cells of this size, made again only when they change.
ChafaCanvas* canvas_for(GraphicsOutput& output, int columns, int rows, int cell_width,
                        int cell_height)
{
    int key[4] = {columns, rows, cell_width, cell_height};
    // The canvas stays owned by the output: a caller must not release it, nor keep it past a call
    // with other sizes or a close.
    if (output.canvas && std::equal(key, key + 4, output.canvas_key)) {
        return output.canvas;
    }
    if (output.canvas) {
        chafa_canvas_unref(output.canvas);
    }
    // The sizes go into the configuration first, because a new canvas takes them from there when
    // it is made.
    chafa_canvas_config_set_geometry(output.config, columns, rows);
    chafa_canvas_config_set_cell_geometry(output.config, cell_width, cell_height);
    output.canvas = chafa_canvas_new(output.config);
    std::copy(key, key + 4, output.canvas_key);
    return output.canvas;
}

TermGeometry drawable_geometry(const TermGeometry& terminal)
{
    // A terminal that reports 0 for a size gets 1, so 80 x 24 cells of unknown size become cells
    // of 1 x 1. The upper limit bounds the pixels a huge reported cell would ask for.
    return TermGeometry{std::max(terminal.columns, 1), std::max(terminal.rows, 1),
                        std::clamp(terminal.cell_width, 1, MAX_CELL_SIDE),
                        std::clamp(terminal.cell_height, 1, MAX_CELL_SIDE)};
}

void render_picture(GraphicsOutput& output, const FrameSource& frame, const TermGeometry& terminal,
                    std::string& out)
{
    // Without a configuration, before an open or after a close, or with an empty frame, `out` is
    // left as it was.
    if (!output.config || frame.width <= 0 || frame.height <= 0) {
        return;
    }
    if (output.mode == PixelMode::SYMBOLS) {
        render_symbols(output, frame, drawable_geometry(terminal), out);
    } else {
        render_pixels(output, frame, drawable_geometry(terminal), out);
    }
}

void clear_pictures(const GraphicsOutput& output, std::string& out)
{
    // Kitty keeps pictures apart from the text, so they need a delete command of their own: a=d
    // deletes, and the capital A takes every visible picture and frees its data. In the other
    // modes nothing is added.
    if (output.mode == PixelMode::KITTY) {
        out += "\x1b_Ga=d,d=A\x1b\\";
    }
}
