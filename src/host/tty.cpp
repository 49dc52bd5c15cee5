// The tty under the terminal host. A SIGWINCH handler writes into a pipe so
// that poll() sees resizes and keys alike; fatal signals put the terminal
// back before the process ends with the same signal.
#include "host/tty.h"
#include "platform/ending.h"
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios original{};
volatile sig_atomic_t is_open = 0;
int resize_pipe[2] = {-1, -1};

// Read by the signal handlers: a fixed buffer, switched off while it changes.
char screen_restore[512];
volatile sig_atomic_t screen_restore_length = 0;

constexpr int FATAL_SIGNALS[] = {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void write_all(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN) {
                pollfd out{fd, POLLOUT, 0};
                poll(&out, 1, 100);
                continue;
            }
            return; // the terminal is gone; nothing left to show
        }
        bytes += n;
        length -= size_t(n);
    }
}

void restore_now()
{
    if (!is_open) {
        return;
    }
    if (screen_restore_length > 0) {
        write_all(STDOUT_FILENO, screen_restore, size_t(screen_restore_length));
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &original);
    is_open = 0;
}

void on_fatal_signal(int signal_number)
{
    // A request to end waits until the file being changed is whole again.
    if ((signal_number == SIGTERM || signal_number == SIGHUP) && ending_deferred(signal_number)) {
        return;
    }
    restore_now();
    ::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void on_resize(int)
{
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(resize_pipe[1], &byte, 1);
    errno = saved;
}

void install_signals()
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_fatal_signal;
    // A request to end that waits must not break off the program's writes.
    action.sa_flags = SA_RESTART;
    for (int s : FATAL_SIGNALS) {
        sigaction(s, &action, nullptr);
    }
    action.sa_handler = on_resize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    // Ctrl-C arrives as a key; a SIGINT from elsewhere does not end the program.
    ::signal(SIGINT, SIG_IGN);
}

void drain_resize_pipe()
{
    char buf[64];
    while (read(resize_pipe[0], buf, sizeof buf) > 0) {
    }
}

} // namespace

const char* tty_unusable()
{
    if (!isatty(STDIN_FILENO)) {
        return "standard input is not a tty";
    }
    if (!isatty(STDOUT_FILENO)) {
        return "standard output is not a tty";
    }
    return nullptr;
}

void tty_open()
{
    if (is_open) {
        return;
    }
    tcgetattr(STDIN_FILENO, &original);
    termios raw = original;
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
    raw.c_oflag |= OPOST | ONLCR;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (pipe(resize_pipe) == 0) {
        for (int fd : resize_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    is_open = 1;
    install_signals();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
}

bool tty_is_open()
{
    return is_open;
}

void tty_set_screen_restore(const std::string& sequence)
{
    screen_restore_length = 0;
    size_t n = std::min(sequence.size(), sizeof screen_restore);
    std::copy_n(sequence.data(), n, screen_restore);
    screen_restore_length = sig_atomic_t(n);
}

void tty_restore()
{
    restore_now();
}

void tty_write(const char* bytes, size_t length)
{
    write_all(STDOUT_FILENO, bytes, length);
}

TtySize tty_size()
{
    TtySize size;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
        size.columns = ws.ws_col;
        size.rows = ws.ws_row;
        size.width_px = ws.ws_xpixel;
        size.height_px = ws.ws_ypixel;
    }
    return size;
}

int tty_wait(int timeout_ms, std::string& bytes)
{
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {resize_pipe[0], POLLIN, 0}};
    int ready;
    do {
        ready = poll(fds, resize_pipe[0] >= 0 ? 2 : 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return 0;
    }
    int events = 0;
    if (fds[1].revents & POLLIN) {
        drain_resize_pipe();
        events |= TTY_RESIZED;
    }
    if (fds[0].revents & POLLIN) {
        char buf[512];
        ssize_t n;
        do {
            n = read(STDIN_FILENO, buf, sizeof buf);
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            bytes.append(buf, size_t(n));
            events |= TTY_INPUT;
        } else if (!(n < 0 && errno == EAGAIN)) {
            events |= TTY_CLOSED;
        }
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        events |= TTY_CLOSED;
    }
    return events;
}
