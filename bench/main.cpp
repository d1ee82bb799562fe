// curvemill-bench: the benchmarks, then the budgets checked on their results. Exits with 1 when
// a budget is broken, so that a slower program cannot pass unnoticed, and when a whole run left
// a budget unmeasured (a benchmark skipped itself or gave no figure). With --benchmark_filter the
// budgets whose benchmarks were left out are reported as not checked.
//
// Google Benchmark's own flags work as usual. Unless given, short repetitions are chosen
// (--benchmark_min_time=0.1 --benchmark_repetitions=5), interleaved at random across benchmarks:
// a burst of load from another process then falls on several benchmarks alike instead of on
// one, and a whole run stays under a minute on two shared cores.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/Benchmarks.h"
#include "bench/Budgets.h"

namespace bench {

benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond);
    b->ComputeStatistics(kFastestStatistic, [](const std::vector<double>& v) -> double {
        double best = v.empty() ? 0.0 : v.front();
        for (double x : v) best = x < best ? x : best;
        return best;
    });
    return b;
}

}  // namespace bench

namespace {

bool HasFlag(const std::vector<char*>& args, const char* flag) {
    for (char* a : args)
        if (std::strncmp(a, flag, std::strlen(flag)) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char minTime[] = "--benchmark_min_time=0.1";
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    for (char* flag : {minTime, repetitions, interleave}) {
        const std::string name(flag, std::strchr(flag, '=') - flag);
        if (!HasFlag(args, name.c_str())) args.insert(args.begin() + 1, flag);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

    // Google Benchmark takes the filter from --benchmark_filter or from BENCHMARK_FILTER; empty,
    // "." and "all" select every benchmark.
    const std::string filter = benchmark::GetBenchmarkFilter();
    const bool wholeRun = filter.empty() || filter == "." || filter == "all";

    bench::EnterResourceFolder();
    bench::RegisterFrameBenchmarks();
    bench::RegisterLongTextBenchmarks();
    bench::RegisterGridBenchmarks();
    bench::RegisterRenderBenchmarks();

    bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const std::string& s : reporter.Skipped()) std::cout << "skipped: " << s << "\n";
    const bool held = bench::CheckBudgets(reporter.Results(), std::cout, wholeRun);
    std::cout.flush();
    return held ? 0 : 1;
}
