// The whole program on the headless machine, driven by terminal input as
// the terminal host would hand it over: raw bytes through the host's key
// decoder, the ESC wait running out, plain PC key codes, and window
// resizes. Each time the program waits for a key, the screen is drawn as
// the host would draw it for the window of that moment (text cells, or the
// frame as a picture of the kind the first byte chose), so what a resize or
// a terminal's answer does to the host's sizes is run too.
//
// Input: the first byte picks the terminal (its TERM for the decoder, its
// pictures and colours); then events, each starting with a byte:
//   FFh  the ESC wait ran out
//   FEh  a resize: columns, rows, then the pixel width and height in
//        sixteens (0 as a tty that does not know them; up to 4080, the
//        size of a 4K screen: what lies beyond comes from the terminal's
//        answers)
//   FDh  a PC key code (16 bits: 1 + n % 511, 256 left out)
//   else a read of (byte % 32) + 1 raw bytes
// When the input ends, ESCs and Enters end the program from wherever it is.
#include "host/graphics_present.h"
#include "host/headless.h"
#include "host/key_decode.h"
#include "host/key_word.h"
#include "host/terminal_screen.h"
#include "host/text_render.h"
#include "miv/making_ahead.h"
#include "platform/ending.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "program_disk.h"
#include "readers/decode_aside.h"
#include "setup/setup_options.h"
#include "shell/startup.h"
#include "store/group_store.h"
#include "support/machine.h"
#include "targa/targa.h"
#include "textui/dos_handlers.h"
#include "textui/keys.h"
#include "textui/text_screen.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TerminalKind {
    const char* term;
    const char* graphics; // VIMBRAL_GRAPHICS
    const char* colorterm;
};
const TerminalKind TERMINALS[] = {
    {"xterm-256color", "VIMBRAL_GRAPHICS=sixel", "COLORTERM=truecolor"},
    {"xterm-kitty", "VIMBRAL_GRAPHICS=kitty", "COLORTERM=truecolor"},
    {"xterm", "VIMBRAL_GRAPHICS=iterm", "COLORTERM="},
    {"xterm-256color", "VIMBRAL_GRAPHICS=symbols", "COLORTERM="},
    {"linux", "VIMBRAL_GRAPHICS=symbols", "COLORTERM="},
    {"screen", "VIMBRAL_GRAPHICS=symbols", "COLORTERM="},
    {"rxvt", "VIMBRAL_GRAPHICS=sixel", "COLORTERM="},
    {"tmux-256color", "VIMBRAL_GRAPHICS=symbols", "COLORTERM=24bit"},
};
constexpr size_t KINDS = sizeof TERMINALS / sizeof TERMINALS[0];
// ESCs and Enters given after the input: enough to leave any nesting of
// dialogs, and not so many that a loop of them hides a hang.
constexpr int MOST_ENDING_KEYS = 64;

std::filesystem::path root;
std::vector<fuzz::DiskFile> disk;

// What the terminal host holds between frames, for one input.
struct Terminal {
    KeyDecoder* decoder = nullptr;
    TerminalReplies replies;
    TtySize size{80, 25, 0, 0};
    bool resized = true;
    TextRenderer text;
    bool notice_shown = false;
    GraphicsOutput graphics;
    bool showing_picture = false;
    int picture_key[3] = {};
    uint32_t picture_changes = 0;
};

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at;
    int ending_keys;
};

Terminal terminal;
Input input;

bool text_hidden()
{
    return !video.graphics &&
           (terminal.size.columns < TEXT_COLUMNS || terminal.size.rows < TEXT_ROWS);
}

// As the terminal host: keys typed while the screen is hidden are dropped,
// but for the one the notice names.
void push_keys(const std::vector<int>& keys)
{
    if (text_hidden()) {
        for (int k : keys) {
            if (k == NOTICE_QUIT_KEY || k == (NOTICE_QUIT_KEY & ~0x20)) {
                request_quit();
            }
        }
        return;
    }
    for (int k : keys) {
        keyboard_push(bios_word_of_key(k));
    }
}

void present_text(std::string& out)
{
    if (terminal.showing_picture) {
        clear_pictures(terminal.graphics, out);
        terminal.showing_picture = false;
        text_render_reset(terminal.text);
    }
    if (text_hidden()) {
        if (!terminal.notice_shown) {
            render_size_notice(terminal.size.columns, terminal.size.rows, out);
            terminal.notice_shown = true;
            text_render_reset(terminal.text);
        }
        return;
    }
    terminal.notice_shown = false;
    TextCursor cursor = text_cursor_of(video.cursor_shape, video.cursor_row, video.cursor_col);
    render_text_frame(terminal.text, far_ptr(TEXT_SCREEN_SEG), cursor, out);
}

void present_picture(std::string& out)
{
    int key[3] = {video.width, video.height, video.bits};
    bool fresh = !terminal.showing_picture || memcmp(key, terminal.picture_key, sizeof key) != 0;
    if (!fresh && video.changes == terminal.picture_changes) {
        return;
    }
    if (fresh) {
        fill_black(0, 0, terminal.size.columns, terminal.size.rows, terminal.text.colours, out);
    }
    terminal.graphics.sixel_width = terminal.replies.sixel_width;
    terminal.graphics.sixel_height = terminal.replies.sixel_height;
    FrameSource frame{video.vram.data(), video.vram.size(), video.width,
                      video.height,      video.bits,        video.dac};
    render_picture(terminal.graphics, frame, window_geometry(terminal.size, terminal.replies), out);
    terminal.showing_picture = true;
    terminal.picture_changes = video.changes;
    memcpy(terminal.picture_key, key, sizeof key);
}

// The frame the terminal host writes before it blocks for a key.
void present()
{
    if (terminal.resized) {
        terminal.resized = false;
        memset(terminal.picture_key, 0, sizeof terminal.picture_key);
        terminal.notice_shown = false;
        terminal.text.window_columns = terminal.size.columns;
        terminal.text.window_rows = terminal.size.rows;
        text_render_reset(terminal.text);
    }
    std::string out;
    if (video.graphics) {
        present_picture(out);
    } else {
        present_text(out);
    }
}

uint8_t next_byte()
{
    return input.at < input.size ? input.data[input.at++] : 0;
}

void resize()
{
    TtySize size;
    size.columns = next_byte();
    size.rows = next_byte();
    size.width_px = next_byte() * 16;
    size.height_px = next_byte() * 16;
    if (size.columns == 0 || size.rows == 0) {
        size.columns = TEXT_COLUMNS; // as the host does when the tty tells no size
        size.rows = TEXT_ROWS;
    }
    terminal.size = size;
    terminal.resized = true;
}

// One event of the input; false when it has ended.
bool next_event()
{
    if (input.at >= input.size) {
        return false;
    }
    uint8_t command = input.data[input.at++];
    std::vector<int> keys;
    if (command == 0xFF) {
        key_decoder_flush(*terminal.decoder, keys, terminal.replies);
    } else if (command == 0xFE) {
        resize();
    } else if (command == 0xFD) {
        int code = 1 + (next_byte() << 8 | next_byte()) % 511;
        if (code != 256) {
            keys.push_back(code);
        }
    } else {
        size_t n = std::min<size_t>(command % 32 + 1, input.size - input.at);
        key_decoder_feed(*terminal.decoder, reinterpret_cast<const char*>(input.data + input.at), n,
                         keys, terminal.replies);
        input.at += n;
    }
    push_keys(keys);
    return true;
}

// After the input: one ESC, Enter; two ESCs, Enter; three ...
int ending_key(int n)
{
    for (int block = 1;; ++block) {
        if (n < block) {
            return KEY_ESC;
        }
        if (n == block) {
            return KEY_ENTER;
        }
        n -= block + 1;
    }
}

void on_wait()
{
    present();
    while (keyboard_empty() && next_event()) {
    }
    if (keyboard_empty() && input.ending_keys < MOST_ENDING_KEYS) {
        std::vector<int> flushed;
        key_decoder_flush(*terminal.decoder, flushed, terminal.replies);
        keyboard_push(bios_word_of_key(ending_key(input.ending_keys++)));
    }
}

// Everything a run of the program starts from, as the shell tests set it.
void reset_machine()
{
    // A request to quit that the last run left waiting is taken here.
    set_quit_handler([] {});
    quit_if_requested();
    fuzz::lay_out_disk(root, disk);
    start_headless_machine(root, "FUZZDISK");
    group_path[0] = 0;
    output_path[0] = 0;
    targa_prefix[0] = 0;
    open_group_name[0] = 0;
    vesa_info_flag = false;
    setup = SetupOptions{};
    critical_error_flag = 0;
}

KeyDecoder& decoder_for(size_t kind)
{
    // Made once each: a decoder is empty again after a flush.
    static KeyDecoder decoders[KINDS];
    KeyDecoder& decoder = decoders[kind];
    if (!decoder.termkey && !key_decoder_open(decoder, TERMINALS[kind].term)) {
        abort();
    }
    return decoder;
}

void open_terminal(size_t kind)
{
    graphics_output_close(terminal.graphics);
    terminal = Terminal{};
    terminal.decoder = &decoder_for(kind);
    const TerminalKind& t = TERMINALS[kind];
    std::string term = std::string("TERM=") + t.term;
    std::vector<char*> environment = {term.data(), const_cast<char*>(t.graphics),
                                      const_cast<char*>(t.colorterm), nullptr};
    graphics_output_open(terminal.graphics, environment.data(), kind % 2 == 0);
    terminal.text.colours = terminal_colour_kind(environment.data());
    terminal.text.cursor_shapes = strncmp(t.term, "linux", 5) != 0;
    text_render_reset(terminal.text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    root = make_temp_drive("vimbral-fuzz-program");
    if (root.empty()) {
        abort();
    }
    atexit([] {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    });
    // GLib's slice allocator keeps caches per thread (chafa draws on a pool
    // of threads) that the leak check at the end reports: plain malloc.
    setenv("G_SLICE", "always-malloc", 0);
    disk = fuzz::disk_files();
    // One worker: a run goes the same way every time.
    set_making_workers(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    reset_machine();
    open_terminal(data[0] % KINDS);
    input = Input{data, size, 1, 0};
    headless_on_wait(on_wait);
    char program[] = "C:\\VIMBRAL\\VIMBRAL.EXE";
    char* argv[] = {program, nullptr};
    try {
        parse_command_line(1, argv);
    } catch (const HeadlessExit&) {
    } catch (const HeadlessOutOfKeys&) {
    }
    finish_decodes_aside(); // pictures a stopped showing or making left decoding
    headless_on_wait(nullptr);
    headless_take_stdout();
    std::vector<int> keys;
    key_decoder_flush(*terminal.decoder, keys, terminal.replies);
    return 0;
}
