// A 72 x 54 MIV from the JPEGs of today's cameras (12, 24 and 48 megapixels)
// next to the library's own djpeg decoding the same file at the same DCT
// scale: time, and the memory each needs at its peak.
#include "miv/detail/making.h"
#include "miv/resample.h"
#include "reader_bench.h"
#include "readers/jpeg_hooks.h"
#include "readers/picture.h"
#include "store/group_store.h"
#include "support/jpeg_writer.h"
#include "textui/dialog.h"
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes three noisy JPEGs to the bench drive, times make_grey_miv on them inside this process and
// djpeg on the same files as a child process, then prints a table of time and memory. The timings
// come from the registered benchmarks, while report forks again for each photo to get the memory
// figures and its own djpeg times. The machine must be up before the photos are written, because
// their paths hang on its temporary directory. That directory may only be removed after report,
// which decodes the files once more.
struct Photo {
    const char* name; // as the program opens it
    int width, height;
};
const Photo PHOTOS[] = {
    {"P12.JPG", 4032, 3024},
    {"P24.JPG", 6000, 4000},
    {"P48.JPG", 8000, 6000},
};

std::string host_path(const Photo& p)
{
    // The program opens "P12.JPG" on its drive, but the file on the host is written in lower case,
    // as p12.jpg under the machine's root.
    std::string name = p.name;
    for (char& c : name) {
        // tolower is undefined for negative values, which a plain char can hold, hence the cast.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return bench_machine() + "/" + name;
}

// Smooth gradients with noise, so the file is as hard to decode as a photo.
bool write_photo(const Photo& p)
{
    // Seeding with the width gives the same file on every run and a different noise sequence for
    // each photo.
    std::minstd_rand noise(p.width);
    return write_jpeg_file(host_path(p), p.width, p.height, 3, 90, [&](int x, int y, int c) {
        // At 4032 x 3024 the base stays at or below 201 and the sum below 256. The larger photos
        // wrap: at x = 5120 the first component's base is 256, which the mask turns into 0, so
        // hard edges cross the gradients.
        int base = c == 0 ? x / 20 : c == 1 ? y / 15 : (x + y) / 35;
        return uint8_t((base + int(noise() % 24)) & 255);
    });
}

bool start_machine()
{
    if (!bench_making_machine()) {
        return false;
    }
    group.miv_width = 72;
    group.miv_height = 54;
    return true;
}

void BM_PhotoMiv(benchmark::State& state, const Photo* p)
{
    for (auto _ : state) {
        if (make_grey_miv(p->name, PIC_KIND_JPEG) != 1) {
            state.SkipWithError("the making failed");
            break;
        }
    }
}

int eighths_of(const Photo& p)
{
    // The number of eighths that the program's own scaling rule picks for this size; run_djpeg
    // turns a 1 into "1/8", so both decoders work at the same scale.
    return miv_scale_eighths(uint32_t(p.width), uint32_t(p.height));
}

// If fork or wait4 fails, ok stays false and the figures stay zero. A djpeg that ran but exited
// with an error also leaves ok false, yet its time and peak are filled in.
struct ChildRun {
    bool ok = false;
    double seconds = 0;
    long peak_kib = 0; // the child's resident peak
};

// Runs djpeg on the photo at the reader's scale, output thrown away.
ChildRun run_djpeg(const Photo& p, bool quantize)
{
    ChildRun run;
    std::string scale = std::to_string(eighths_of(p)) + "/8";
    std::string path = host_path(p);
    // The clock starts before fork, so the time includes starting the process and loading djpeg,
    // not just the decoding.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (quantize) {
            execlp("djpeg", "djpeg", "-scale", scale.c_str(), "-colors", "256", "-onepass",
                   "-dither", "fs", "-outfile", "/dev/null", path.c_str(), (char*)nullptr);
        } else {
            execlp("djpeg", "djpeg", "-scale", scale.c_str(), "-outfile", "/dev/null", path.c_str(),
                   (char*)nullptr);
        }
        // Reached only when execlp fails. _exit skips the exit handlers and the stdio buffers
        // inherited from the parent, which would otherwise run or be printed twice.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would give the largest peak
    // of all children waited for so far.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_kib = usage.ru_maxrss;
    return run;
}

void BM_Djpeg(benchmark::State& state, const Photo* p)
{
    for (auto _ : state) {
        ChildRun run = run_djpeg(*p, false);
        if (!run.ok) {
            state.SkipWithError("djpeg failed (libjpeg-turbo-progs)");
            break;
        }
        // The work happens in another process, so the wall time measured around it is handed over;
        // main registers this benchmark with UseManualTime to match.
        state.SetIterationTime(run.seconds);
    }
}

long resident_kib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The second field of statm is the resident size in pages: with 4096-byte pages, 1000 pages
    // give 4000 KiB.
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

size_t heap_in_use()
{
    struct mallinfo2 m = mallinfo2();
    // glibc counts blocks it maps separately, usually the large ones, in hblkhd and not in
    // uordblks, so both are needed.
    return m.uordblks + m.hblkhd;
}

size_t heap_peak;

int sampling_sink(uint8_t* row, uint16_t length)
{
    int result = grey_row_sink(row, length);
    // Sampled once the real sink has returned, so memory it takes and frees within one row is
    // missed. Its result is passed on unchanged, so the decoder sees the same answers as without
    // sampling.
    heap_peak = std::max(heap_peak, heap_in_use());
    return result;
}

// One making in a child process: what it added to the resident size at
// its peak, and its heap at the peak (sampled after every row).
struct MakingMemory {
    long added_kib = 0;
    size_t heap_bytes = 0;
};

MakingMemory making_memory(const Photo& p)
{
    int pipe_ends[2];
    MakingMemory m;
    if (pipe(pipe_ends) != 0) {
        return m;
    }
    // ru_maxrss never falls during a process's life, so each photo gets a fresh child; otherwise a
    // large photo's peak would hide that of a later, smaller one.
    pid_t pid = fork();
    if (pid == 0) {
        close(pipe_ends[0]);
        long before = resident_kib();
        size_t heap_before = heap_in_use();
        heap_peak = heap_before;
        MakingMemory out;
        if (read_picture_info(p.name, PIC_KIND_JPEG) &&
            begin_resample(false, &picture_info.layout)) {
            decode_picture(p.name, PIC_KIND_JPEG, sampling_sink);
            flush_last_row(resample, false);
            close_dialog();
            release_work_areas(resample);
        }
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        // The peak is kept by the system, so reading it after the work areas are released still
        // shows the highest point.
        out.added_kib = usage.ru_maxrss - before;
        out.heap_bytes = heap_peak - heap_before;
        ssize_t written = write(pipe_ends[1], &out, sizeof out);
        _exit(written == sizeof out ? 0 : 1);
    }
    // With the parent's write end closed, a child that dies before writing makes read return 0
    // instead of blocking for ever; the figures are then reset to zero.
    close(pipe_ends[1]);
    if (pid > 0 && read(pipe_ends[0], &m, sizeof m) != sizeof m) {
        m = MakingMemory{};
    }
    close(pipe_ends[0]);
    waitpid(pid, nullptr, 0);
    return m;
}

void report()
{
    std::printf("\n%-8s %-10s %-6s %-22s %-24s %-24s\n", "photo", "size", "scale",
                "MIV: added RSS / heap", "djpeg -scale: time, RSS", "+ -colors 256 -onepass");
    for (const Photo& p : PHOTOS) {
        MakingMemory m = making_memory(p);
        ChildRun plain = run_djpeg(p, false), quantized = run_djpeg(p, true);
        std::printf(
            "%-8s %5dx%-4d %d/8    %6ld KiB / %6zu KiB   %6.0f ms %7ld KiB     %6.0f ms %7ld "
            "KiB\n",
            p.name, p.width, p.height, eighths_of(p), m.added_kib, m.heap_bytes / 1024,
            plain.seconds * 1e3, plain.peak_kib, quantized.seconds * 1e3, quantized.peak_kib);
    }
    std::printf("(djpeg's RSS is its whole process; the MIV's is what the making added to the "
                "program's)\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (!start_machine()) {
        std::fprintf(stderr, "could not set up the machine\n");
        return 1;
    }
    for (const Photo& p : PHOTOS) {
        if (!write_photo(p)) {
            std::fprintf(stderr, "could not write %s\n", p.name);
            return 1;
        }
        // The benchmark keeps the address of p, which stays valid because p refers to an element
        // of the static PHOTOS array.
        benchmark::RegisterBenchmark((std::string("BM_PhotoMiv/") + p.name).c_str(), BM_PhotoMiv,
                                     &p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Djpeg/") + p.name).c_str(), BM_Djpeg, &p)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    bench_machine_remove();
    return 0;
}
