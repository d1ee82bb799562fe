#include "bench/Budgets.h"

#include <cstdio>

#include "bench/Benchmarks.h"

namespace bench {

namespace {

// The most drawing calls one grid may cost at any view. Lines are never closer than 12.5 pixels
// (the step rule's densest spacing), so at most 42 lines cross the square in each direction, and
// labels are drawn for lines up to 200 pixels left of it: about 60 labels and 42 lines a
// direction. Twice that leaves room for rounding without letting a view grow with its numbers.
constexpr double kGridCallBound = 400;

// A frame with ten slots drawn by OpenGL while the view moves (as in a drag), held to the minimal
// window's frame (clear, 40 smoothed lines, swap) drawn right after it in the same window, both
// by the CPU time of the whole process. Drawn whole, with every line handed to the renderer, a
// frame cost 5 to 6.5 times that; the goal is a frame three times cheaper than that.
constexpr double kRenderedFrameBound = 1.9;

}  // namespace

void CollectingReporter::ReportRuns(const std::vector<Run>& reports) {
    std::vector<Run> iterations, fastest;  // what the console shows
    for (const Run& run : reports) {
        if (run.error_occurred) {
            // Once, not once per repetition.
            if (run.repetition_index <= 0) {
                skipped_.push_back(run.run_name.function_name + ": " + run.error_message);
                fastest.push_back(run);
            }
            continue;
        }
        if (run.run_type == Run::RT_Iteration) {
            if (run.repetitions <= 1) iterations.push_back(run);
            Measurement m;
            const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Benchmarks that ask for the wall clock, or time themselves, are judged by that time;
            // the others by CPU time.
            const bool wall = run.run_name.time_type == "real_time" || run.run_name.time_type == "manual_time";
            m.microseconds = (wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) / perSecond * 1e6;
            for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
            auto [it, fresh] = results_.emplace(run.run_name.function_name, m);
            if (!fresh && m.microseconds < it->second.microseconds) it->second = m;
        } else if (run.aggregate_name == kFastestStatistic) {
            fastest.push_back(run);
        }
    }
    // With repetitions only their fastest is shown; a single run is shown as it is.
    iterations.insert(iterations.end(), fastest.begin(), fastest.end());
    if (!iterations.empty()) ConsoleReporter::ReportRuns(iterations);
}

bool CheckBudgets(const std::map<std::string, Measurement>& results, std::ostream& out, bool wholeRun) {
    char line[256];
    auto find = [&](const char* name) -> const Measurement* {
        auto it = results.find(name);
        return it == results.end() ? nullptr : &it->second;
    };
    std::vector<BudgetResult> budgets;
    auto ratio = [&](const char* what, const char* measured, const char* reference, double limit) {
        budgets.push_back(RatioBudget(results, what, measured, reference, limit));
        out << DescribeBudget(budgets.back());
    };
    // A benchmark that times its reference alongside, in a counter of the same repetition.
    auto paired = [&](const char* what, const char* name, double limit) {
        budgets.push_back(PairedRatioBudget(results, what, name, kBareEvaluationCounter, limit));
        out << DescribeBudget(budgets.back());
    };
    auto calls = [&](const char* view) {
        budgets.push_back(CounterBudget(results, std::string(view) + " drawing calls", view, "draw_calls", kGridCallBound));
        out << DescribeBudget(budgets.back());
    };

    out << "\nBudgets (fastest repetition of each benchmark, same run):\n";
    ratio("whole frame, ten slots / bare evaluation of the ten", kFrameTenSlots, kBareEvalTenSlots, 2.0);
    ratio("tracing a 19,999-character text / tracing \"x\"", kTraceLong, kTraceOrdinary, 2.0);
    ratio("tracing a refused 20,000-character text / tracing \"x\"", kTraceRefused, kTraceOrdinary, 2.0);
    ratio("frame with a 19,999-character text / frame with \"x\"", kFrameLong, kFrameOrdinary, 2.0);
    ratio("frame with a refused 20,000-character text / frame with \"x\"", kFrameRefused, kFrameOrdinary, 2.0);
    // Texts no folding shortens cost what their evaluation costs; the frame adds little to it.
    paired("frame, sin nested 3,999 deep / its bare evaluation", kLongNestedSines, 1.2);
    paired("frame, x^x^...^x (19,999 chars) / its bare evaluation", kLongPowerTower, 1.2);
    paired("frame, ten slots with that nest / their bare evaluation", kLongTenNests, 1.2);
    // The step rule puts grid lines 12.5 to 50 pixels apart, so an ordinary view may draw four
    // times the lines of the default one. An extreme view is held to the ordinary view whose
    // lines are as far apart (the same number of lines), and every view to a constant number of
    // drawing calls.
    ratio("grid at Offset 1e9 / default view (lines 50 px apart)", kGridOffset, kGridDefault, 2.0);
    ratio("grid at Scale 1e12 / densest ordinary view (12.5 px)", kGridScale, kGridDensest, 2.0);
    ratio("grid at Scale 1e12, Offset 1e9 / densest ordinary view", kGridScaleOffset, kGridDensest, 2.0);
    ratio("grid after 300 zoom-out frames / densest ordinary view", kGridZoomedOut, kGridDensest, 2.0);
    for (const char* view : {kGridDefault, kGridDensest, kGridScale, kGridOffset, kGridScaleOffset, kGridZoomedOut})
        calls(view);
    budgets.push_back(PairedRatioBudget(results, "rendered frame, ten slots / minimal window's frame", kRenderedFrame,
                                        kMinimalFrameCounter, kRenderedFrameBound));
    out << DescribeBudget(budgets.back());

    out << "\nFor information:\n";
    auto info = [&](const char* what, const char* measured, const char* reference) {
        const Measurement* m = find(measured);
        const Measurement* r = find(reference);
        if (!m || !r || r->microseconds <= 0) return;
        std::snprintf(line, sizeof line, "  %-58s %9.1f us / %9.1f us = %5.2f\n", what, m->microseconds,
                      r->microseconds, m->microseconds / r->microseconds);
        out << line;
    };
    for (const char* view : {kGridDensest, kGridScale, kGridScaleOffset, kGridZoomedOut})
        info((std::string(view) + " / " + kGridDefault).c_str(), view, kGridDefault);
    info("chain f9 -> f0, whole frame / ten default slots", kFrameSlotChain, kFrameTenSlots);
    info("rendered frame (OpenGL, process CPU) / frame logic", kRenderedFrame, kFrameTenSlots);
    // What a pathological text costs a user: frames per second of the frame's logic alone (the
    // drawing adds about the rendered frame above).
    for (const char* name : {kLongNestedSines, kLongPowerTower, kLongTenNests}) {
        const Measurement* m = find(name);
        const Measurement* r = find(kFrameTenSlots);
        if (!m || !r || !(m->microseconds > 0) || !(r->microseconds > 0)) continue;
        std::snprintf(line, sizeof line, "  %-58s %9.1f us / %9.1f us = %5.0f, %6.1f fps\n",
                      (std::string(name) + " / " + kFrameTenSlots).c_str(), m->microseconds, r->microseconds,
                      m->microseconds / r->microseconds, 1e6 / m->microseconds);
        out << line;
    }
    // The budget of a tracing pass, against the real processor clock: what one frame costs
    // while a trace of many seconds is under way.
    if (const Measurement* m = find(kLongCostlyBudgeted); m && m->counters.count(kLongestFrameCounter)) {
        std::snprintf(line, sizeof line, "  %-58s %9.1f us, longest %.1f us, %5.1f fps\n",
                      "frame while ten slots of costly remainders are traced", m->microseconds,
                      m->counters.at(kLongestFrameCounter), 1e6 / m->microseconds);
        out << line;
    }
    for (const char* name : {kTraceLong, kTraceRefused}) {
        const Measurement* m = find(name);
        if (m && m->counters.count("first_frame_us")) {
            std::snprintf(line, sizeof line, "  %-58s %9.1f us\n", (std::string(name) + ": first frame (parse)").c_str(),
                          m->counters.at("first_frame_us"));
            out << line;
        }
    }
    if (const Measurement* m = find(kStartup)) {
        std::snprintf(line, sizeof line, "  %-58s %9.1f us\n", "start-up without the window: application and first frame",
                      m->microseconds);
        out << line;
    }
    if (const Measurement* m = find(kRenderedFrame); m && m->microseconds > 0) {
        std::snprintf(line, sizeof line, "  %-58s %9.0f fps\n", "rendered frames per second of process CPU, uncapped", 1e6 / m->microseconds);
        out << line;
    }
    const Verdict verdict = Judge(budgets, wholeRun);
    out << "\n" << verdict.summary << "\n";
    return verdict.passed;
}

}  // namespace bench
