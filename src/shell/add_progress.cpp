// One progress line, written over in place.
#include "shell/add_progress.h"
#include <cmath>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
// Keeps a single status line current by returning to its start and erasing it before each redraw.
// Starting sets the clock and the total, showing redraws at most once per this interval, and
// clearing removes the line.
constexpr auto REDRAW = std::chrono::milliseconds(200);

std::string clock_text(double seconds)
{
    long s = std::lround(seconds);
    char text[32];
    // 3725 seconds gives 1:02:05, and 125 gives 2:05.
    if (s >= 3600) {
        snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    } else {
        snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    }
    return text;
}

} // namespace

void start_progress(AddProgress& p, FILE* err, size_t total)
{
    p.err = err;
    p.shown = isatty(fileno(err)) != 0;
    p.total = total;
    p.start = Clock::now();
    // Set one interval back so that the first call draws at once.
    p.drawn = p.start - REDRAW;
    p.on_screen = false;
}

void show_progress(AddProgress& p, size_t done)
{
    Clock::time_point now = Clock::now();
    // The last picture is drawn even inside the interval, so the line ends on the full count.
    if (!p.shown || (now - p.drawn < REDRAW && done < p.total)) {
        return;
    }
    p.drawn = now;
    double seconds = std::chrono::duration<double>(now - p.start).count();
    double rate = seconds > 0 ? double(done) / seconds : 0;
    // 50 of 200 in 10 seconds is 5 a second, leaving 0:30. A zero rate shows dashes instead of
    // dividing by zero.
    std::string left = rate > 0 ? clock_text(double(p.total - done) / rate) : "-:--";
    fprintf(p.err, "\r\033[K%zu/%zu pictures, %.1f a second, %s left", done, p.total, rate,
            left.c_str());
    fflush(p.err);
    p.on_screen = true;
}

void clear_progress(AddProgress& p)
{
    if (p.on_screen) {
        fputs("\r\033[K", p.err);
        p.on_screen = false;
    }
}
