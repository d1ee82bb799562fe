#pragma once
// The performance budgets: each compares two benchmarks of the same run, so that the machine's
// speed and load cancel out. A reporter collects every benchmark's fastest repetition while the
// console shows them; after the run the budgets are printed and checked.
#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bench/BudgetCheck.h"

namespace bench {

// Keeps each benchmark's fastest repetition, under its registered name, and shows only that
// (the "min" line) on the console, besides any benchmark that was skipped.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& reports) override;

    const std::map<std::string, Measurement>& Results() const { return results_; }
    const std::vector<std::string>& Skipped() const { return skipped_; }

private:
    std::map<std::string, Measurement> results_;
    std::vector<std::string> skipped_;
};

// Prints every budget with its measured ratio and the verdict, and returns whether the run
// passes (see Judge): `wholeRun` when no filter left benchmarks out.
bool CheckBudgets(const std::map<std::string, Measurement>& results, std::ostream& out, bool wholeRun);

// The name under which the fastest repetition is reported.
inline constexpr const char* kFastestStatistic = "min";

}  // namespace bench
