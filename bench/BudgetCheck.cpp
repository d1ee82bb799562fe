/*
 * Turns named benchmark measurements into budget results and an overall verdict. The three budget
 * builders look their benchmarks up with Find, and a ratio funnels through Ratio. A name that is
 * not found leaves the result NotMeasured, with its what and limit kept and its numbers at zero.
 * DescribeBudget formats each result as one report line, and Judge counts the three states to
 * decide whether the run passes and what its summary says.
 */
#include "bench/BudgetCheck.h"

#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// The pointer points into results and is valid only while that map is unchanged.
const Measurement* Find(const Measurements& results, const std::string& name) {
    auto it = results.find(name);
    return it == results.end() ? nullptr : &it->second;
}

BudgetState Against(double value, double limit) {
    // NaN compares false, so a value that is no number breaks the budget instead of holding it.
    return value <= limit ? BudgetState::Held : BudgetState::Broken;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// A ratio of two times; unmeasured when the reference is no positive number (no ratio can be
// formed).
BudgetResult Ratio(const std::string& what, double measured, double reference, double limit) {
    BudgetResult budget;
    budget.what = what;
    budget.limit = limit;
    // A reference that is zero, negative, NaN or infinite leaves the state NotMeasured and
    // measured, reference and value at 0. For example, 300 us over 150 us with limit 2.0 gives a
    // value of 2.0, which is Held because equality holds.
    if (!(reference > 0) || !std::isfinite(reference)) return budget;
    budget.measured = measured;
    budget.reference = reference;
    budget.value = measured / reference;
    budget.state = Against(budget.value, limit);
    return budget;
}

}  // namespace

BudgetResult RatioBudget(const Measurements& results, const std::string& what, const std::string& measured,
                         const std::string& reference, double limit) {
    const Measurement* m = Find(results, measured);
    const Measurement* r = Find(results, reference);
    // A missing benchmark is passed on with a reference of 0, so it becomes NotMeasured through
    // the same path.
    if (!m || !r) return Ratio(what, 0, 0, limit);
    return Ratio(what, m->microseconds, r->microseconds, limit);
}

BudgetResult PairedRatioBudget(const Measurements& results, const std::string& what, const std::string& benchmark,
                               const std::string& referenceCounter, double limit) {
    const Measurement* m = Find(results, benchmark);
    // The default iterator is a placeholder only; short-circuiting means it is never compared with
    // end() when m is null.
    auto it = m ? m->counters.find(referenceCounter) : std::map<std::string, double>::const_iterator{};
    if (!m || it == m->counters.end()) return Ratio(what, 0, 0, limit);
    return Ratio(what, m->microseconds, it->second, limit);
}

BudgetResult CounterBudget(const Measurements& results, const std::string& what, const std::string& benchmark,
                           const std::string& counter, double limit) {
    BudgetResult budget;
    budget.what = what;
    // No reference is needed, so a zero or negative counter is still judged. isRatio false makes
    // DescribeBudget print the value as calls.
    budget.isRatio = false;
    budget.limit = limit;
    const Measurement* m = Find(results, benchmark);
    if (!m) return budget;
    auto it = m->counters.find(counter);
    if (it == m->counters.end()) return budget;
    budget.measured = budget.value = it->second;
    budget.state = Against(budget.value, limit);
    return budget;
}

std::string DescribeBudget(const BudgetResult& b) {
    // snprintf cuts any longer line to fit 320 bytes; what is padded to 58 columns.
    char line[320];
    if (b.state == BudgetState::NotMeasured) {
        std::snprintf(line, sizeof line, "  %-58s NOT MEASURED\n", b.what.c_str());
    } else {
        const char* verdict = b.state == BudgetState::Held ? "ok" : "BROKEN";
        if (b.isRatio)
            std::snprintf(line, sizeof line, "  %-58s %9.1f us / %9.1f us = %5.2f  (<= %.1f)  %s\n", b.what.c_str(),
                          b.measured, b.reference, b.value, b.limit, verdict);
        else
            std::snprintf(line, sizeof line, "  %-58s %9.0f calls            (<= %.0f)  %s\n", b.what.c_str(), b.value,
                          b.limit, verdict);
    }
    return line;
}

Verdict Judge(const std::vector<BudgetResult>& budgets, bool wholeRun) {
    int held = 0, broken = 0, unmeasured = 0;
    for (const BudgetResult& b : budgets) {
        switch (b.state) {
            case BudgetState::Held: ++held; break;
            case BudgetState::Broken: ++broken; break;
            case BudgetState::NotMeasured: ++unmeasured; break;
        }
    }
    const int total = static_cast<int>(budgets.size());
    Verdict v;
    // An empty list fails the run.
    if (total == 0) {
        v.summary = "No budget was checked.";
        return v;
    }
    // A broken budget decides the verdict even when others went unmeasured.
    if (broken > 0) {
        v.summary = Plural(broken, "budget is", "budgets are") + " BROKEN";
        if (unmeasured > 0) v.summary += "; " + Plural(unmeasured, "was", "were") + " not measured";
        v.summary += ".";
        return v;
    }
    // For 3 unmeasured out of 20 with wholeRun false, the run passes with "Budgets not checked: 3
    // of the 20 budgets were not measured (...); the 17 measured ones hold."
    if (unmeasured > 0) {
        const std::string missing = unmeasured == total ? "None of the " + std::to_string(total) + " budgets was measured"
                                                        : std::to_string(unmeasured) + " of the " + std::to_string(total) +
                                                              " budgets were not measured";
        if (wholeRun) {
            v.summary = "FAILED: " + missing + ", so the run does not show that they hold.";
        } else {
            v.passed = true;
            v.summary = "Budgets not checked: " + missing + " (benchmarks left out by the filter)";
            // When no budget held, the sentence simply ends with a full stop.
            v.summary += held > 0 ? "; the " + Plural(held, "measured one holds.", "measured ones hold.") : ".";
        }
        return v;
    }
    v.passed = true;
    v.summary = "All budgets hold.";
    return v;
}

}  // namespace bench
