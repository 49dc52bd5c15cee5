// The terminal host on a real pseudo-terminal: a child process runs a small
// program over it while the test plays the terminal.
#include "host/terminal.h"
#include "platform/ending.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "support/machine.h"
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

namespace {

void put(int col, int row, const char* text)
{
    for (; *text; ++text, ++col) {
        uint8_t* cell = far_ptr(TEXT_SCREEN_SEG, uint16_t((row * 80 + col) * 2));
        cell[0] = uint8_t(*text);
        cell[1] = 0x1E;
    }
}

// A picture in mode 13h until a key, then the text screen as it was.
void show_picture()
{
    uint8_t saved[4000];
    memcpy(saved, far_ptr(TEXT_SCREEN_SEG), sizeof saved);
    bios_set_mode(0x13);
    for (int i = 0; i < 320 * 200; ++i) {
        video.vram[size_t(i)] = uint8_t(i % 320 + i / 320);
    }
    ++video.changes;
    host().write_stdout("library trace\n", 14); // nowhere in graphics
    bios_read_key();
    bios_set_mode(3);
    memcpy(far_ptr(TEXT_SCREEN_SEG), saved, sizeof saved);
}

// The program's own end, as the key of the size notice asks for it.
void child_quit()
{
    bios_set_mode(3);
    host().write_stdout("bye by the notice\n", 18);
    host().exit(0);
}

// The program in the child: a title, the code of each key read, ESC ends it
// with a banner on standard output after the screen is blank again; "g"
// shows a picture, "p" writes to standard output during the session.
[[noreturn]] void child_program()
{
    set_quit_handler(child_quit);
    setenv("TERM", "xterm", 1);
    setenv("VIMBRAL_GRAPHICS", "sixel", 1);
    unsetenv("COLORTERM");
    terminal_install();
    host().write_stdout("before the screen\n", 18);
    bios_set_mode(3);
    put(34, 0, "VIMBRAL v1.0");
    for (int n = 1;; ++n) {
        uint16_t word = bios_read_key();
        int code = (word & 0xFF) ? (word & 0xFF) : 256 + (word >> 8);
        if (code == 27) {
            break;
        }
        if (code == 'g') {
            show_picture();
            continue;
        }
        if (code == 'p') {
            host().write_stdout("printed\n", 8);
            continue;
        }
        char line[32];
        snprintf(line, sizeof line, "key %d: %d.", n, code);
        put(0, 1 + n % 20, line);
    }
    bios_set_mode(3);
    host().write_stdout("bye 1.0\n", 8);
    host().exit(0);
    std::abort(); // the host's exit never returns
}

struct Child {
    pid_t pid = -1;
    int master = -1;
    std::string output;
    termios start_modes{};

    void start(int columns, int rows)
    {
        winsize size{};
        size.ws_col = uint16_t(columns);
        size.ws_row = uint16_t(rows);
        // The modes are taken before the child starts: it makes the tty raw at once.
        int slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        tcgetattr(master, &start_modes);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(master);
            login_tty(slave);
            child_program();
        }
        close(slave);
    }
    // Reads what the child writes until `text` has come (after `from`).
    bool wait_for(const std::string& text, size_t from = 0, int limit_ms = 5000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
        while (output.find(text, from) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(int(left.count()))) {
                return false;
            }
        }
        return true;
    }
    bool read_some(int timeout_ms)
    {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, timeout_ms) <= 0) {
            return false;
        }
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) {
            return false;
        }
        output.append(buf, size_t(n));
        return true;
    }
    void type(const char* bytes)
    {
        ASSERT_EQ(write(master, bytes, strlen(bytes)), ssize_t(strlen(bytes)));
    }
    // Answers the start-up query as xterm without sixel would.
    void answer_query()
    {
        ASSERT_TRUE(wait_for("\x1b[c"));
        type("\x1b[?62;22c");
    }
    // Starts the child in a terminal of that size and answers its query.
    void start_answered(int columns, int rows)
    {
        start(columns, rows);
        answer_query();
    }
    // The terminal made that size: the child gets SIGWINCH.
    void resize(int columns, int rows) const
    {
        winsize size{};
        size.ws_col = uint16_t(columns);
        size.ws_row = uint16_t(rows);
        ioctl(master, TIOCSWINSZ, &size);
    }
    int wait_status()
    {
        int status = 0;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            if (!read_some(10)) {
                usleep(2000); // the pty hung up before the child is reaped
            }
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                while (read_some(10)) {
                }
                return status;
            }
        }
        ADD_FAILURE() << "the child did not end";
        return -1;
    }
    bool modes_restored()
    {
        termios now{};
        tcgetattr(master, &now);
        return now.c_lflag == start_modes.c_lflag && now.c_iflag == start_modes.c_iflag;
    }
    ~Child()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0) {
            close(master);
        }
    }
};

} // namespace

using TerminalHostTest = MachineTest;

TEST_F(TerminalHostTest, ShowsTheScreenReadsKeysAndGivesTheTerminalBack)
{
    Child child;
    child.start_answered(100, 30);
    ASSERT_TRUE(child.wait_for("VIMBRAL v1.0")) << child.output;
    size_t screen_start = child.output.find("\x1b[?1049h");
    ASSERT_NE(screen_start, std::string::npos);
    EXPECT_LT(child.output.find("before the screen"), screen_start);
    EXPECT_FALSE(child.modes_restored()); // raw while it runs

    child.type("\x1b[1;3D");
    EXPECT_TRUE(child.wait_for("key 1: 411."));
    child.type("\x03");
    EXPECT_TRUE(child.wait_for("key 2: 3."));
    child.type("\x1bOP");
    EXPECT_TRUE(child.wait_for("key 3: 315."));
    child.type("\x1b"); // ESC alone, told apart by the wait
    int status = child.wait_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    size_t screen_end = child.output.find("\x1b[?1049l");
    ASSERT_NE(screen_end, std::string::npos);
    EXPECT_NE(child.output.find("\x1b[?25h", screen_start), std::string::npos);
    EXPECT_GT(child.output.find("bye 1.0"), screen_end);
    EXPECT_TRUE(child.modes_restored());
}

TEST_F(TerminalHostTest, SigtermPutsTheTerminalBack)
{
    Child child;
    child.start_answered(100, 30);
    ASSERT_TRUE(child.wait_for("VIMBRAL v1.0"));
    size_t shown = child.output.size();
    kill(child.pid, SIGTERM);
    int status = child.wait_status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_NE(child.output.find("\x1b[?1049l", shown), std::string::npos);
    EXPECT_TRUE(child.modes_restored());
}

TEST_F(TerminalHostTest, PicturesAndConsoleOutputStayInsideTheSession)
{
    Child child;
    child.start_answered(100, 30);
    ASSERT_TRUE(child.wait_for("VIMBRAL v1.0"));
    size_t mark = child.output.size();
    child.type("p"); // into the text screen, as DOS's console
    ASSERT_TRUE(child.wait_for("printed", mark));
    EXPECT_EQ(child.output.find("printed\r\n"), std::string::npos);

    mark = child.output.size();
    child.type("g");
    ASSERT_TRUE(child.wait_for("\x1bP", mark)) << "no sixel picture";
    EXPECT_TRUE(child.wait_for("\x1b\\", mark));
    mark = child.output.size();
    child.type("x");
    ASSERT_TRUE(child.wait_for("VIMBRAL v1.0", mark)); // the text screen drawn again in full
    EXPECT_NE(child.output.find("\x1b[2J", mark), std::string::npos);
    EXPECT_EQ(child.output.find("library trace"), std::string::npos);
    child.type("\x1b");
    int status = child.wait_status();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(TerminalHostTest, SmallTerminalShowsANoticeUntilItIsResized)
{
    Child child;
    child.start_answered(60, 20);
    ASSERT_TRUE(child.wait_for("needs 80 x 25"));
    EXPECT_EQ(child.output.find("VIMBRAL"), std::string::npos);
    child.resize(90, 30);
    EXPECT_TRUE(child.wait_for("VIMBRAL v1.0"));
}

// Keys typed blind while the notice hides the screen do nothing: ESC does
// not end the program and no key is read later; the first key typed once the
// screen is seen is the first one read.
TEST_F(TerminalHostTest, KeysTypedWhileTheNoticeShowsAreDropped)
{
    Child child;
    child.start_answered(60, 20);
    ASSERT_TRUE(child.wait_for("needs 80 x 25"));
    child.type("ab\x1b");
    child.read_some(300); // longer than the ESC wait
    EXPECT_EQ(waitpid(child.pid, nullptr, WNOHANG), 0) << "ESC ended the program";
    child.resize(90, 30);
    ASSERT_TRUE(child.wait_for("VIMBRAL v1.0"));
    child.type("c");
    EXPECT_TRUE(child.wait_for("key 1: 99.")) << child.output;
    EXPECT_EQ(child.output.find("key 2:"), std::string::npos);
}

// The key the notice names (either case) ends the program its own way, the
// terminal given back; keys typed before it are still dropped.
TEST_F(TerminalHostTest, TheNoticesKeyEndsTheProgramCleanly)
{
    for (const char* key : {"q", "Q"}) {
        SCOPED_TRACE(key);
        Child child;
        child.start_answered(80, 24);
        ASSERT_TRUE(child.wait_for("needs 80 x 25"));
        ASSERT_TRUE(child.wait_for("press q to quit")) << child.output;
        child.type("x");
        child.type(key);
        int status = child.wait_status();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        size_t screen_end = child.output.find("\x1b[?1049l");
        ASSERT_NE(screen_end, std::string::npos);
        EXPECT_GT(child.output.find("bye by the notice"), screen_end);
        EXPECT_EQ(child.output.find("key 1:"), std::string::npos);
        EXPECT_TRUE(child.modes_restored());
    }
}

TEST_F(TerminalHostTest, WithoutATtyTheProgramEndsWithASentence)
{
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err[1], 2);
        child_program();
    }
    close(err[1]);
    std::string message;
    char buf[256];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0) {
        message.append(buf, size_t(n));
    }
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(message.find("vimbral needs a terminal"), std::string::npos) << message;
    EXPECT_NE(message.find("standard input is not a tty"), std::string::npos) << message;
}
