// Interrupt vectors, version, standard output, exit and reset of the DOS service.
#include "platform/detail/dos_state.h"
#include "platform/ending.h"
#include "platform/host.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint16_t DOS_VERSION = 0x1E03; // 3.30: major in the low byte
constexpr int BREAK_EXIT_CODE = 1;

// What DOS does without the program's own handlers: a critical error fails
// the call, a break ends the program.
int default_critical_error_handler()
{
    return CRIT_FAIL;
}

int default_break_handler()
{
    dos_exit(BREAK_EXIT_CODE);
}

std::array<InterruptHandler, 256> default_vectors()
{
    std::array<InterruptHandler, 256> table{};
    table[0x23] = default_break_handler;
    table[0x24] = default_critical_error_handler;
    return table;
}

std::array<InterruptHandler, 256> vectors = default_vectors();

} // namespace

void dos_reset_vectors()
{
    vectors = default_vectors();
}

// INT 21h AH=35h
InterruptHandler dos_get_vector(uint8_t number)
{
    return vectors[number];
}

// INT 21h AH=25h
void dos_set_vector(uint8_t number, InterruptHandler handler)
{
    vectors[number] = handler;
}

// INT 21h AH=30h
uint16_t dos_version()
{
    return DOS_VERSION;
}

void dos_write_stdout(const char* text, size_t length)
{
    host().write_stdout(text, length);
}

// INT 21h AH=40h on handle 1, through the run-time library's printf.
void dos_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        std::vector<char> text(size_t(length) + 1);
        vsnprintf(text.data(), text.size(), format, again);
        dos_write_stdout(text.data(), size_t(length));
    }
    va_end(again);
}

// INT 21h AH=4Ch
[[noreturn]] void dos_exit(int code)
{
    run_ending_stops();
    host().exit(code);
    std::abort(); // no host comes back from its exit
}

void dos_reset()
{
    dos_close_all_files();
    dos_forget_searches();
    dos_forget_aliases();
    dos_reset_vectors();
    dos_reset_sharing();
    dos_stop_at_write(0);
}
