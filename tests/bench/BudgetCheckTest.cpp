/*
 * Checks the benchmark budgets: the three kinds of budget built from one set of measurements,
 * whether each holds, breaks or went unmeasured, and how its line reads. It then checks the
 * verdict over a list of budgets, which also depends on whether the run was whole or filtered.
 * Measurements map benchmark names to a time in microseconds and to named counters.
 */
#include "bench/BudgetCheck.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using bench::BudgetResult;
using bench::BudgetState;
using bench::Measurements;

// Gives frame/bare a ratio of 120/100 = 1.2, and paired a ratio of 110/100 = 1.1 against its own
// bare_us counter; idle and idle_us are zero references, and odd's time is NaN.
Measurements SomeRun() {
    Measurements m;
    m["frame"].microseconds = 120;
    m["bare"].microseconds = 100;
    m["idle"].microseconds = 0;
    m["odd"].microseconds = std::numeric_limits<double>::quiet_NaN();
    m["grid"].counters["draw_calls"] = 176;
    m["paired"].microseconds = 110;
    m["paired"].counters["bare_us"] = 100;
    m["paired"].counters["idle_us"] = 0;
    return m;
}

TEST(BudgetCheck, RatiosAndCountersAgainstTheirLimits) {
    const Measurements m = SomeRun();
    struct Case { const char* name; BudgetResult budget; BudgetState want; };
    // A ratio equal to its limit holds. A missing benchmark, reference or counter, or a zero
    // reference, leaves a budget not measured, while a NaN measured time breaks it.
    const Case cases[] = {
        {"ratio under the limit", RatioBudget(m, "w", "frame", "bare", 1.5), BudgetState::Held},
        {"ratio exactly at the limit", RatioBudget(m, "w", "frame", "bare", 1.2), BudgetState::Held},
        {"ratio over the limit", RatioBudget(m, "w", "frame", "bare", 1.1), BudgetState::Broken},
        {"measured benchmark missing", RatioBudget(m, "w", "gone", "bare", 2), BudgetState::NotMeasured},
        {"reference missing", RatioBudget(m, "w", "frame", "gone", 2), BudgetState::NotMeasured},
        {"reference took no time", RatioBudget(m, "w", "frame", "idle", 2), BudgetState::NotMeasured},
        {"measured time is no number", RatioBudget(m, "w", "odd", "bare", 2), BudgetState::Broken},
        {"paired ratio under the limit", PairedRatioBudget(m, "w", "paired", "bare_us", 1.2), BudgetState::Held},
        {"paired ratio over the limit", PairedRatioBudget(m, "w", "paired", "bare_us", 1.05), BudgetState::Broken},
        {"paired reference missing", PairedRatioBudget(m, "w", "paired", "gone_us", 1.2), BudgetState::NotMeasured},
        {"paired reference took no time", PairedRatioBudget(m, "w", "paired", "idle_us", 1.2), BudgetState::NotMeasured},
        {"paired benchmark missing", PairedRatioBudget(m, "w", "gone", "bare_us", 1.2), BudgetState::NotMeasured},
        {"counter under its bound", CounterBudget(m, "w", "grid", "draw_calls", 400), BudgetState::Held},
        {"counter over its bound", CounterBudget(m, "w", "grid", "draw_calls", 100), BudgetState::Broken},
        {"counter missing", CounterBudget(m, "w", "frame", "draw_calls", 400), BudgetState::NotMeasured},
        {"benchmark of the counter missing", CounterBudget(m, "w", "gone", "draw_calls", 400), BudgetState::NotMeasured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.budget.state, c.want);
        const std::string line = bench::DescribeBudget(c.budget);
        // A held budget's description ends in " ok" and a newline; the others carry BROKEN or NOT
        // MEASURED.
        EXPECT_NE(line.find(c.want == BudgetState::Held     ? " ok\n"
                            : c.want == BudgetState::Broken ? "BROKEN"
                                                            : "NOT MEASURED"),
                  std::string::npos)
            << line;
    }
    EXPECT_DOUBLE_EQ(RatioBudget(m, "w", "frame", "bare", 2).value, 1.2);
    EXPECT_DOUBLE_EQ(PairedRatioBudget(m, "w", "paired", "bare_us", 2).value, 1.1);
}

// Only the state is set, the rest left at its defaults.
BudgetResult WithState(BudgetState s) {
    BudgetResult b;
    b.state = s;
    return b;
}

TEST(BudgetCheck, OnlyAWholeRunThatMeasuredEverythingHolds) {
    const BudgetResult held = WithState(BudgetState::Held), broken = WithState(BudgetState::Broken),
                       unmeasured = WithState(BudgetState::NotMeasured);
    struct Case {
        const char* name;
        std::vector<BudgetResult> budgets;
        bool wholeRun;
        bool passes;
        const char* says;
    };
    // A filtered run (wholeRun false) passes with budgets left unmeasured but not with one broken.
    // A whole run fails on any unmeasured budget, and also on an empty list.
    const Case cases[] = {
        {"all held", {held, held}, true, true, "All budgets hold."},
        {"all held, filter selecting everything", {held, held}, false, true, "All budgets hold."},
        {"one broken", {held, broken}, true, false, "1 budget is BROKEN"},
        {"broken under a filter", {broken, unmeasured}, false, false, "BROKEN"},
        {"one unmeasured in a whole run", {held, unmeasured}, true, false, "1 of the 2 budgets were not measured"},
        {"none measured in a whole run", {unmeasured, unmeasured}, true, false, "None of the 2"},
        {"filtered, some measured", {held, unmeasured}, false, true, "Budgets not checked"},
        {"filtered, none measured", {unmeasured, unmeasured}, false, true, "Budgets not checked"},
        {"no budgets at all", {}, true, false, "No budget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bench::Verdict v = bench::Judge(c.budgets, c.wholeRun);
        EXPECT_EQ(v.passed, c.passes);
        EXPECT_NE(v.summary.find(c.says), std::string::npos) << v.summary;
        // The summary says all budgets hold exactly when the list is non-empty and every budget
        // held, whole run or not.
        bool everyOneHeld = !c.budgets.empty();
        for (const BudgetResult& b : c.budgets) everyOneHeld = everyOneHeld && b.state == BudgetState::Held;
        EXPECT_EQ(v.summary.find("All budgets hold") != std::string::npos, everyOneHeld) << v.summary;
    }
}

}  // namespace
