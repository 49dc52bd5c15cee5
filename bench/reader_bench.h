// What the reader benchmarks share: a headless machine with a temporary
// directory as drive C:, and a reporter that prints how two runs compare.
#pragma once
#include "host/headless.h"
#include "platform/dos.h"
#include "platform/heap_policy.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "readers/input_buffer.h"
#include "setup/setup_options.h"
#include "support/machine.h"
#include "textui/dialog.h"
#include "textui/text_screen.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

// Sets up the machine once; returns the host path of drive C:.
inline std::string bench_machine()
{
    static std::string root;
    if (!root.empty()) {
        return root;
    }
    set_heap_policy(); // as the program does
    root = make_temp_drive("vimbral-bench").string();
    if (root.empty()) {
        perror("mkdtemp");
        std::exit(1);
    }
    start_headless_machine(root, "BENCH");
    if (!alloc_input_buffer()) {
        fprintf(stderr, "no input buffer\n");
        std::exit(1);
    }
    return root;
}

// The machine as a MIV making needs it: the text screen up with no dialog
// open, a PixelBlock, and no aspect question; false without memory.
inline bool bench_making_machine()
{
    bench_machine();
    restore_text_mode();
    init_text_screen();
    screen_ready = true;
    reset_dialogs();
    if (!alloc_pixel_block()) {
        return false;
    }
    setup.keep_aspect = 0;
    return true;
}

inline void bench_machine_remove()
{
    std::error_code error;
    std::filesystem::remove_all(bench_machine(), error);
}

// Keeps each benchmark's time per iteration (the median when repeated), to
// print ours / reference. Runs are kept by the name they were registered
// with, whatever time, iteration or repetition settings they carry.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> per_iteration;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                per_iteration[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratio(const std::string& ours, const std::string& reference, const char* what)
    {
        if (!per_iteration.count(ours) || !per_iteration.count(reference)) {
            return;
        }
        printf("%s, ratio ours / reference: %.3f\n", what,
               per_iteration[ours] / per_iteration[reference]);
    }
};
