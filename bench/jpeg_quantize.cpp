// Our one-pass quantizer against the library's, alone (see quantize_bench.h).
#include "quantize_bench.h"

int main(int argc, char** argv)
{
    add_quantize_benchmarks();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_quantize_figures(reporter);
    benchmark::Shutdown();
}
