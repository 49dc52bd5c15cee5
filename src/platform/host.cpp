// The host the platform talks to; a plain one until main or a test sets its own.
#include "platform/host.h"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void plain_present(bool) {}
void plain_wait_input(int) {}
void plain_write_stdout(const char* text, size_t length)
{
    fwrite(text, 1, length, stdout);
    fflush(stdout);
}
[[noreturn]] void plain_exit(int code)
{
    fflush(stdout);
    std::exit(code);
}

const Host plain_host{plain_present, plain_wait_input, plain_write_stdout, plain_exit};
const Host* current = &plain_host;

} // namespace

void set_host(const Host* h)
{
    current = h ? h : &plain_host;
}

const Host& host()
{
    return *current;
}
