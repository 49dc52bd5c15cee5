// The terminal host: installs the Host callbacks, takes the tty over when
// the program first needs keys or the screen, turns input into keys and
// puts the terminal back however the program ends.
#include "host/terminal.h"
#include "host/key_decode.h"
#include "host/key_word.h"
#include "host/terminal_screen.h"
#include "host/text_render.h"
#include "host/tty.h"
#include "platform/ending.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
// How long the start waits for the terminal to answer its queries.
constexpr int QUERY_WAIT_MS = 150;

KeyDecoder decoder;
bool have_tty = false;
Clock::time_point pending_since{};

[[noreturn]] void terminal_exit(int code);

// Keys typed while the "needs 80 x 25" notice hides the screen are dropped:
// they would answer what the user could not see (a delete question, the
// exit prompt). The one the notice names asks the program to end.
void push_keys(const std::vector<int>& keys)
{
    if (screen_text_hidden()) {
        for (int k : keys) {
            if (k == NOTICE_QUIT_KEY || k == (NOTICE_QUIT_KEY & ~0x20)) { // q or Q
                request_quit();
            }
        }
        return;
    }
    for (int k : keys) {
        keyboard_push(bios_word_of_key(k));
    }
}

void restore_terminal()
{
    screen_session_end();
    tty_restore();
}

// Reads what the tty has (waiting up to timeout_ms) into keys. Answers
// whether anything arrived (keys, answers, a resize).
bool read_input(int timeout_ms)
{
    std::string bytes;
    int events = tty_wait(timeout_ms, bytes);
    if (events & TTY_CLOSED) {
        terminal_exit(1); // the terminal went away: end as on SIGHUP
    }
    if (events & TTY_RESIZED) {
        screen_resized();
    }
    if (!bytes.empty()) {
        std::vector<int> keys;
        key_decoder_feed(decoder, bytes.data(), bytes.size(), keys, terminal_replies);
        if (key_decoder_pending(decoder)) {
            pending_since = Clock::now();
        }
        push_keys(keys);
    }
    return events != 0;
}

// ESC with nothing after it for ESC_WAIT_MS is the ESC key.
int escape_wait_left()
{
    if (!key_decoder_pending(decoder)) {
        return -1;
    }
    auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pending_since);
    if (waited.count() < ESC_WAIT_MS) {
        return ESC_WAIT_MS - int(waited.count());
    }
    std::vector<int> keys;
    key_decoder_flush(decoder, keys, terminal_replies);
    push_keys(keys);
    return -1;
}

// Waits (up to QUERY_WAIT_MS) for the device attributes that end a query.
void wait_for_attributes()
{
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(QUERY_WAIT_MS);
    while (!terminal_replies.device_attributes) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        read_input(int(left.count()));
    }
}

// Asks the terminal's device attributes (a 4 among them means sixel) and,
// when the tty does not give pixel sizes, its cell size. A sixel terminal is
// then asked the largest picture it takes (xterm drops larger ones whole).
void query_terminal()
{
    std::string query;
    if (tty_size().width_px == 0) {
        query += "\x1b[16t";
    }
    query += "\x1b[c";
    tty_write(query);
    wait_for_attributes();
    if (terminal_replies.sixel) {
        terminal_replies.device_attributes = false;
        tty_write("\x1b[?2;4;0S\x1b[c");
        wait_for_attributes();
    }
}

void take_tty()
{
    if (have_tty) {
        return;
    }
    if (const char* reason = tty_unusable()) {
        fflush(stdout);
        fprintf(stderr, "vimbral needs a terminal: run it in a terminal window (%s)\n", reason);
        std::exit(1);
    }
    have_tty = true;
    tty_open();
    std::atexit(restore_terminal);
    const char* term = getenv("TERM");
    key_decoder_open(decoder, term);
    query_terminal();
}

void terminal_present(bool waiting)
{
    if (!screen_session_on() && !screen_session_wanted()) {
        return;
    }
    take_tty();
    screen_present(waiting);
}

void terminal_wait_input(int timeout_ms)
{
    take_tty();
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (;;) {
        int escape = escape_wait_left();
        if (!keyboard_empty()) {
            return;
        }
        int wait = timeout_ms;
        if (timeout_ms > 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = std::max(0, int(left.count()));
        }
        if (escape >= 0 && (wait < 0 || escape < wait)) {
            wait = escape;
        }
        bool arrived = read_input(wait);
        if (timeout_ms == 0) {
            escape_wait_left();
            return;
        }
        if (!keyboard_empty()) {
            return;
        }
        if (arrived && !key_decoder_pending(decoder)) {
            return; // a resize or an answer: let the caller present again
        }
        if (timeout_ms > 0 && Clock::now() >= deadline) {
            escape_wait_left();
            return;
        }
    }
}

void terminal_write_stdout(const char* text, size_t length)
{
    if (screen_session_on() && !screen_session_wanted()) {
        screen_session_end(); // the program put the screen away: back to the shell's
    }
    if (screen_session_on()) {
        // As DOS would: into the text screen at the cursor, nowhere in graphics.
        if (!video.graphics) {
            for (size_t i = 0; i < length; ++i) {
                bios_teletype(text[i]);
            }
        }
        return;
    }
    fwrite(text, 1, length, stdout);
    fflush(stdout);
}

[[noreturn]] void terminal_exit(int code)
{
    run_ending_stops(); // the terminal may go away while workers run
    restore_terminal();
    fflush(stdout);
    std::exit(code);
}

const Host terminal_host{terminal_present, terminal_wait_input, terminal_write_stdout,
                         terminal_exit};

} // namespace

void terminal_install()
{
    set_host(&terminal_host);
}

void terminal_restore()
{
    restore_terminal();
}
