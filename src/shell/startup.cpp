// Bringing the program up and taking it down again, in a fixed order.
#include "shell/startup.h"
#include "graphics/video_modes.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "platform/ending.h"
#include "platform/para_block.h"
#include "readers/decode_aside.h"
#include "readers/input_buffer.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "targa/targa.h"
#include "textui/dialog.h"
#include "textui/dos_handlers.h"
#include "textui/messages.h"
#include "textui/text_screen.h"
#include <cstdio>
#include <cstring>

// Sets up the screen, handlers, paths, options and buffers, and releases them at the end.
// startup() expects the command line to be applied already, since it fills in the two paths and
// the prefix only where they are still empty. It remembers the interrupt 24h vector and the
// starting directory, which shutdown() gives back after freeing the buffers. print_exit_banner()
// comes last, once text mode is restored.
char start_dir[PATH_MAX_DOS + 1];

namespace {

// The banner is kept scrambled (every byte XOR AAh) until start-up.
template <size_t N> struct ScrambledText {
    // The last byte stays zero, so unscramble_banner() can stop on it; 'T' (54h) is held as FEh.
    char text[N];
    constexpr ScrambledText(const char (&plain)[N]) : text{}
    {
        for (size_t i = 0; i + 1 < N; ++i) {
            text[i] = char(plain[i] ^ 0xAA);
        }
    }
};
constinit ScrambledText exit_banner{"Thank you for using Vimbral v%s\n"};
// XOR undoes itself, so a second pass would scramble the text again; startup() and
// print_exit_banner() both ask for one.
bool banner_clear = false;

void unscramble_banner()
{
    if (banner_clear) {
        return;
    }
    for (char* p = exit_banner.text; *p; ++p) {
        *p = char(*p ^ 0xAA);
    }
    banner_clear = true;
}

InterruptHandler saved_int24 = nullptr;
TextWindow background;

void open_background_window()
{
    background = TextWindow{};
    background.x = 0;
    background.y = 0;
    background.width = 80;
    background.height = 25;
    background.text_attr = 0x08;
    background.fill_attr = 0x08;
    background.frame_attr = 0x07;
    background.frame_style = FRAME_DOUBLE;
    background.fill_char = 0xB1;
    snprintf(background.title, sizeof background.title, "^VIMBRAL v%s", VERSION);
    snprintf(background.bottom, sizeof background.bottom, "%s",
             "Tab/arrows: change panel  ESC: exit");
    open_window(&background);
}

void read_start_dir()
{
    char cwd[128] = "";
    int drive = dos_current_drive();
    if (dos_getcwd(0, cwd) != DOS_OK) {
        cwd[0] = 0; // the root, rather than nothing to go back to
    }
    snprintf(start_dir, sizeof start_dir, "%c:\\%s", 'A' + drive, cwd);
    const char* last = strrchr(start_dir, '\\');
    snprintf(start_dir_name, sizeof start_dir_name, "%s", last ? last + 1 : "");
}

// The program path cut at its last backslash (its position is at most 80).
void set_program_dir(const char* program_path)
{
    const char* last = strrchr(program_path, '\\');
    size_t length = last ? size_t(last - program_path) : strlen(program_path);
    if (length > PATH_MAX_DOS) {
        length = PATH_MAX_DOS;
    }
    // The backslash is left off: C:\VL\VIMBRAL.EXE gives C:\VL, and setup_file_path() adds its
    // own.
    memcpy(program_dir, program_path, length);
    program_dir[length] = 0;
}

// Pictures still being decoded out of sight, their showing or making
// stopped, end before the program does.
void end_decodes_aside(void*)
{
    finish_decodes_aside();
}

// The key the size notice names: the program ends as after a confirmed
// exit, once the MIVs being made ahead are dropped.
void end_on_request()
{
    run_ending_stops();
    shutdown();
    print_exit_banner();
    dos_exit(0);
}

} // namespace

void startup(const char* program_path, bool vesa_info)
{
    detect_video_modes(vesa_info);
    if ((dos_version() & 0xFF) < 3) {
        fatal_error("DOS 3+ needed");
    }
    const char* last = strrchr(program_path, '\\');
    if (last && last - program_path > PATH_MAX_DOS) {
        fatal_error("The starting path of Vimbral is too long!");
    }
    saved_int24 = dos_get_vector(0x24);
    restore_text_mode();
    init_text_screen();
    screen_ready = true;
    reset_dialogs();
    open_background_window();
    install_break_handler();
    install_text_error_handler();
    read_start_dir();
    set_program_dir(program_path);
    if (!group_path[0]) {
        snprintf(group_path, sizeof group_path, "%s", program_dir);
    }
    if (!output_path[0]) {
        snprintf(output_path, sizeof output_path, "%s", program_dir);
    }
    if (!targa_prefix[0]) {
        snprintf(targa_prefix, sizeof targa_prefix, "vl");
    }
    unscramble_banner();
    open_group_name[0] = 0;
    load_setup();
    if (!alloc_input_buffer()) {
        fatal_error("Not enough free memory");
    }
    if (!alloc_para_block(PIXEL_BLOCK_SIZE, &pixel_block_seg)) {
        fatal_error("Not enough free memory");
    }
    pixel_block = far_ptr(pixel_block_seg);
    pixel_words = reinterpret_cast<uint16_t*>(pixel_block);
    set_quit_handler(end_on_request);
    // Once, however often the program is started (tests start it again).
    remove_ending_stop(end_decodes_aside, nullptr);
    add_ending_stop(end_decodes_aside, nullptr);
}

void shutdown()
{
    finish_decodes_aside();
    remove_ending_stop(end_decodes_aside, nullptr);
    close_window();
    free_input_buffer();
    free_para_block(pixel_block_seg);
    restore_text_mode();
    dos_set_vector(0x24, saved_int24);
    dos_chdir(start_dir);
    dos_select_drive(start_dir[0] - 'A');
    show_cursor();
}

void print_exit_banner()
{
    unscramble_banner();
    dos_printf(exit_banner.text, VERSION);
}
