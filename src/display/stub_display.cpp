// Placeholders until the real display code lands; each goes as it is built.
#include <cstdlib>
#include <type_traits>
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "display/colour_pack.h"

// The empty braces value-initialise the result, so this and the five functions below return 0
// whatever levels or word they are given.
uint16_t pack_rgb332(uint16_t r, uint16_t g, uint16_t b) { return {}; }
uint16_t pack_rgb555(uint16_t r, uint16_t g, uint16_t b) { return {}; }
uint16_t pack_rgb555_from6(uint16_t r, uint16_t g, uint16_t b) { return {}; }
uint16_t red_of_rgb555(uint16_t w) { return {}; }
uint16_t green_of_rgb555(uint16_t w) { return {}; }
uint16_t blue_of_rgb555(uint16_t w) { return {}; }

#include "display/contact_sheet.h"

// The marks are not read, so a null pointer does no harm here.
void show_group(const uint8_t* marks) {}
void blit_miv8(int16_t x, int16_t y) {}
void blit_miv16(int16_t x, int16_t y) {}
// Returns 0 at once, without waiting for a key.
int end_of_page() { return {}; }

#include "display/frame_buffer.h"

// No position is kept for put_next8 to continue from; both calls leave everything as it was.
void put_pixel8(int16_t x, int16_t y, uint16_t colour) {}
void put_next8(uint16_t colour) {}
void put_pixel16(int16_t x, int16_t y, uint16_t colour) {}
void put_next16(uint16_t colour) {}
// Reads give 0 whatever was put before, since no pixel is stored.
uint16_t get_pixel8(int16_t x, int16_t y) { return {}; }
uint16_t get_next8() { return {}; }
uint16_t get_pixel16(int16_t x, int16_t y) { return {}; }
uint16_t get_next16() { return {}; }
void fill_box8(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t colour) {}
void fill_box16(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t colour) {}
FrameBuffer frame_buffer{};

#include "display/label_font.h"

// The text is not read, so its width is 0 whatever its length.
int label_width(const char* text) { return {}; }
void draw_label8(int16_t x, int16_t y, uint16_t colour, const char* text) {}
void draw_label16(int16_t x, int16_t y, uint16_t colour, const char* text) {}
const LabelFont label_font{};

#include "display/video_modes.h"

void detect_video_modes(bool verbose) {}
void apply_mode_options() {}
void fit_display_mode() {}
// Leaves screen_width and screen_height as they are; a caller reading them after a mode call gets
// the values they had before.
void set_video_mode(uint16_t mode_code) {}
void set_grey_mode(uint16_t mode_code) {}
void set_rgb332_mode(uint16_t mode_code) {}
void load_palette(const uint8_t* table768) {}
// Returns false even when HiColor is allowed, so a caller takes the 256-colour path.
bool choose_picture_mode(int16_t width, int16_t height, bool allow_hicolor) { return {}; }
VideoModeTable mode_table{};
bool any_hicolor{};
// Starts at 0, and a row clipped against a zero width or height draws no pixels.
uint16_t screen_width{};
uint16_t screen_height{};

#include "display/viewer.h"

// The path is not opened; show_picture hands this 0 on to its own caller.
int show_gif(const char* path) { return {}; }
int gif_screen_row(uint8_t* row, uint16_t length) { return {}; }
