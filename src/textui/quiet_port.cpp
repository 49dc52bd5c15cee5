// The quiet port: nothing reaches the screen or the keyboard.
#include "textui/quiet_port.h"
#include "textui/keys.h"

namespace {

QuietPort& quiet_of(void* context)
{
    return *static_cast<QuietPort*>(context);
}

void tell(void* context, const char*)
{
    quiet_of(context).refused = true;
}

int ask(void* context, const char*, const char*, int)
{
    quiet_of(context).refused = true;
    return 0; // as ESC: the work stops and is done again in its turn
}

int take_key(void* context)
{
    const std::atomic<bool>* cancel = quiet_of(context).cancel;
    return cancel && cancel->load(std::memory_order_relaxed) ? KEY_ESC : 0;
}

void open_window(void*, const char*, const char*) {}

void window_text(void*, const char*) {}

void window_percent(void* context, int percent)
{
    quiet_of(context).percent.store(percent, std::memory_order_relaxed);
}

void close_window(void*) {}

} // namespace

void start_quiet_port(QuietPort& quiet, const std::atomic<bool>* cancel)
{
    quiet.port = UiPort{&quiet,      tell,           ask,          take_key, open_window,
                        window_text, window_percent, close_window, false};
    quiet.cancel = cancel;
    quiet.percent.store(0, std::memory_order_relaxed);
    quiet.refused = false;
}
