// Presenting the emulated adapter on the tty: text mode through the cell
// renderer, graphics modes through chafa. Every frame is one write inside a
// synchronized update, so the terminal never shows half of one.
#include "host/terminal_screen.h"
#include "host/graphics_present.h"
#include "host/text_render.h"
#include "host/tty.h"
#include "platform/memory.h"
#include "platform/video.h"
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

TerminalReplies terminal_replies;

namespace {

using Clock = std::chrono::steady_clock;
// Used as a floor only: screen_present raises the interval when a frame was slow to draw.
constexpr auto MIN_INTERVAL = std::chrono::milliseconds(50);
// A picture costs its drawing time; between pictures the work gets at least
// this many times as long.
constexpr int WORK_SHARE = 20;

// State that outlives a single session: screen_session_end clears only `on`, so the graphics
// output, once opened, is kept for the next session.
struct Screen {
    bool on = false;
    bool resized = true;
    TtySize size;
    TextRenderer text;
    bool notice_shown = false;
    GraphicsOutput graphics;
    bool graphics_ready = false;
    bool showing_picture = false;
    int picture_key[3] = {}; // width, height, bits of the picture shown
    // The value of video.changes when the picture was last sent; an equal value lets
    // present_picture skip the frame.
    uint32_t picture_changes = 0;
    Clock::time_point last_present{};
    Clock::duration interval = MIN_INTERVAL;
};
Screen screen;

bool linux_console()
{
    const char* term = getenv("TERM");
    // Compares only the first five characters, so names such as linux-16color match too.
    return term && strncmp(term, "linux", 5) == 0;
}

// What puts the normal screen back: written at the session's end and, from
// the signal handlers, when the process is killed during it.
std::string restore_sequence()
{
    std::string out = "\x1b\\"; // ends a picture's string if one was cut off
    // Pictures can only be cleared once the graphics output has been opened, so the sequence must
    // be built again after that happens.
    if (screen.graphics_ready) {
        clear_pictures(screen.graphics, out);
    }
    // The synchronized update is closed first, because a kill in mid-frame would leave it open.
    // The alternate screen is left last, so the erase here does not touch the shell's screen.
    out += "\x1b[?2026l\x1b[0m\x1b[H\x1b[2J";
    if (screen.text.cursor_shapes) {
        out += "\x1b[0 q";
    }
    out += "\x1b[?25h\x1b[?7h\x1b[?1049l";
    return out;
}

void session_start()
{
    screen.on = true;
    screen.resized = true;
    // Makes the first picture of the session count as fresh, even if an earlier session ended on
    // the same one.
    screen.showing_picture = false;
    screen.text.colours = terminal_colour_kind(environ);
    screen.text.cursor_shapes = !linux_console();
    text_render_reset(screen.text);
    // Registered before the switch is written, so a kill between the two still restores the
    // terminal. cursor_shapes must be set by now, since restore_sequence reads it.
    tty_set_screen_restore(restore_sequence());
    // Alternate screen, no autowrap (the last cell of a row must not scroll).
    tty_write("\x1b[?1049h\x1b[?7l");
}

void present_text()
{
    std::string out;
    if (screen.showing_picture) {
        clear_pictures(screen.graphics, out);
        screen.showing_picture = false;
        // The picture covered the cells, so the renderer's copy of them no longer matches the
        // screen and the next frame must be a full one.
        text_render_reset(screen.text);
    }
    if (screen.size.columns < TEXT_COLUMNS || screen.size.rows < TEXT_ROWS) {
        // The notice is written once and stays until a resize clears notice_shown; until then
        // further presents write an empty string.
        if (!screen.notice_shown) {
            render_size_notice(screen.size.columns, screen.size.rows, out);
            screen.notice_shown = true;
            text_render_reset(screen.text);
        }
    } else {
        screen.notice_shown = false;
        TextCursor cursor = text_cursor_of(video.cursor_shape, video.cursor_row, video.cursor_col);
        render_text_frame(screen.text, far_ptr(TEXT_SCREEN_SEG), cursor, out);
    }
    tty_write(out);
}

void present_picture()
{
    // Opened at the first picture rather than at the session's start; terminal_present has run the
    // terminal's queries by then, so the replies copied here are filled in.
    if (!screen.graphics_ready) {
        graphics_output_open(screen.graphics, environ, terminal_replies.sixel);
        screen.graphics.sixel_width = terminal_replies.sixel_width;
        screen.graphics.sixel_height = terminal_replies.sixel_height;
        screen.graphics_ready = true;
        // Registered again because the sequence now also has to clear pictures.
        tty_set_screen_restore(restore_sequence());
    }
    int key[3] = {video.width, video.height, video.bits};
    // A picture is fresh after text, after a mode change or after a resize, which zeroes
    // picture_key. Only then is the whole window blacked out; otherwise the new picture just
    // replaces the old one.
    bool fresh = !screen.showing_picture || memcmp(key, screen.picture_key, sizeof key) != 0;
    if (!fresh && video.changes == screen.picture_changes) {
        return;
    }
    std::string out = "\x1b[?2026h\x1b[?25l";
    if (fresh) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        fill_black(0, 0, screen.size.columns, screen.size.rows, screen.text.colours, out);
    }
    clear_pictures(screen.graphics, out);
    FrameSource frame{video.vram.data(), video.vram.size(), video.width,
                      video.height,      video.bits,        video.dac};
    render_picture(screen.graphics, frame, window_geometry(screen.size, terminal_replies), out);
    out += "\x1b[?2026l";
    tty_write(out);
    screen.showing_picture = true;
    screen.picture_changes = video.changes;
    memcpy(screen.picture_key, key, sizeof key);
}

} // namespace

// Divides the window's pixels by its cells, rounding down: 805 x 400 pixels over 100 x 25 cells
// gives cells of 8 x 16.
TermGeometry window_geometry(const TtySize& size, const TerminalReplies& replies)
{
    TermGeometry g{size.columns, size.rows, 8, 16};
    if (size.width_px > 0 && size.height_px > 0 && g.columns > 0 && g.rows > 0) {
        g.cell_width = size.width_px / g.columns;
        g.cell_height = size.height_px / g.rows;
    } else if (replies.cell_width > 0) {
        g.cell_width = replies.cell_width;
        g.cell_height = replies.cell_height;
    }
    return g;
}

bool screen_session_on()
{
    return screen.on;
}

bool screen_session_wanted()
{
    return video.graphics || text_screen_in_use();
}

// Does nothing when no session is on. That matters at exit, where terminal_exit restores the
// terminal and the atexit handler then does so again.
void screen_session_end()
{
    if (!screen.on) {
        return;
    }
    // Written before the registered sequence is emptied, so a signal between the two restores
    // twice rather than not at all.
    tty_write(restore_sequence());
    tty_set_screen_restore("");
    screen.on = false;
}

void screen_resized()
{
    // Only sets a flag; the size is read at the next present that is not held back by the
    // interval.
    screen.resized = true;
}

bool screen_text_hidden()
{
    if (video.graphics || (!screen.on && !screen_session_wanted())) {
        return false;
    }
    if (screen.on && screen.notice_shown) {
        return true;
    }
    // The notice may not have been drawn yet, and screen.size is as old as the last present, so
    // the tty is asked now. An unknown size counts as not hidden, in line with screen_present,
    // which then assumes 80 x 25.
    TtySize now = tty_size();
    return now.columns > 0 && now.rows > 0 && (now.columns < TEXT_COLUMNS || now.rows < TEXT_ROWS);
}

void screen_present(bool waiting)
{
    if (!screen.on) {
        if (!screen_session_wanted()) {
            return;
        }
        session_start();
    }
    Clock::time_point start = Clock::now();
    // A skipped frame loses nothing: the next one is compared with what was last drawn, not with
    // what was last asked for.
    if (!waiting && start - screen.last_present < screen.interval) {
        return;
    }
    if (screen.resized) {
        screen.resized = false;
        screen.size = tty_size();
        if (screen.size.columns <= 0 || screen.size.rows <= 0) {
            screen.size.columns = TEXT_COLUMNS; // no size known: take the PC's
            screen.size.rows = TEXT_ROWS;
        }
        memset(screen.picture_key, 0, sizeof screen.picture_key); // draw it afresh
        screen.notice_shown = false;
        screen.text.window_columns = screen.size.columns;
        screen.text.window_rows = screen.size.rows;
        text_render_reset(screen.text);
    }
    if (video.graphics) {
        present_picture();
    } else {
        present_text();
    }
    Clock::time_point end = Clock::now();
    screen.last_present = end;
    // Counted from the end of this frame. A frame that took 10 ms holds the next back for 200 ms;
    // one of 2 ms would give 40 ms, so the 50 ms floor applies.
    screen.interval = std::max<Clock::duration>(MIN_INTERVAL, (end - start) * WORK_SHARE);
}
