#pragma once
// Judging the budgets on a run's measurements: plain code without the benchmark library, so that
// the rules are tested with the unit tests. A budget whose benchmarks gave no measurement is
// neither held nor broken but unmeasured, and a run that was meant to measure everything fails
// on it: a budget that is never checked must not read as one that holds.
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Measurement {
    double microseconds = 0.0;  // per iteration: CPU time, or wall time where the benchmark asks
    std::map<std::string, double> counters;
};

using Measurements = std::map<std::string, Measurement>;

enum class BudgetState { Held, Broken, NotMeasured };

struct BudgetResult {
    std::string what;
    BudgetState state = BudgetState::NotMeasured;
    bool isRatio = true;    // a ratio of two benchmarks' times, or a counter against a bound
    double measured = 0.0;  // microseconds of the measured benchmark, or the counter's value
    double reference = 0.0; // microseconds of the reference benchmark (ratios only)
    double value = 0.0;     // the ratio, or the counter's value
    double limit = 0.0;
};

// measured / reference against limit; unmeasured when either benchmark is missing, or the
// reference took no time (no ratio can be formed).
BudgetResult RatioBudget(const Measurements& results, const std::string& what, const std::string& measured,
                         const std::string& reference, double limit);
// A benchmark's time over one of its own counters, the reference it timed alongside (in
// microseconds); unmeasured when the benchmark or the counter is missing or the counter is not
// positive.
BudgetResult PairedRatioBudget(const Measurements& results, const std::string& what, const std::string& benchmark,
                               const std::string& referenceCounter, double limit);
// A benchmark's counter against an upper bound; unmeasured when the benchmark or the counter is
// missing.
BudgetResult CounterBudget(const Measurements& results, const std::string& what, const std::string& benchmark,
                           const std::string& counter, double limit);

// One line per budget, as the report shows it.
std::string DescribeBudget(const BudgetResult& budget);

struct Verdict {
    bool passed = false;
    std::string summary;  // the report's last line
};

// A broken budget always fails the run. An unmeasured one fails it when every benchmark was
// meant to run (`wholeRun`); when a filter chose the benchmarks it is reported as not checked.
// Only a run that measured every budget and broke none says that all budgets hold.
Verdict Judge(const std::vector<BudgetResult>& budgets, bool wholeRun);

}  // namespace bench
