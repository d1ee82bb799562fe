// Long texts the evaluator cannot fold away: a sine nested 3,999 deep, a tower of 10,000 powers,
// and ten slots each holding the sine nest; and ten slots of a text whose values cost
// milliseconds, traced a share of processor time a frame. Their evaluation is the user's to ask for and costs
// what it costs; what the program controls is the rest of the frame, so each whole frame is held
// to the bare evaluation of the same texts at the same 500 abscissas.
//
// A frame here takes tens of milliseconds, so a repetition holds only a few, and the load of a
// shared machine can fall on all the repetitions of one benchmark and none of another. Each
// iteration therefore times a frame and the bare evaluation back to back, in the thread's own CPU
// time: the frame is the benchmark's time, the evaluation a counter of the same repetition.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/Benchmarks.h"

namespace bench {

namespace {

constexpr int kWarmUpFrames = 3;

struct LongTextCase {
    const char* name;
    std::vector<std::pair<int, std::string>> slots;  // slot, committed text
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The application with the case's texts committed, switched on and parsed. Built anew for every
// run of a benchmark: the widget kit keeps one application at a time. Parsing is reported as a
// counter and not timed.
std::unique_ptr<BenchApp> Prepared(benchmark::State& state, const LongTextCase& c) {
    auto bench = std::make_unique<BenchApp>();
    for (const auto& [slot, text] : c.slots) {
        bench->Commit(slot, text);
        bench->SwitchOn(slot);
    }
    bench->PointerOverPlot();
    const auto start = std::chrono::steady_clock::now();
    bench->Frames(1);
    const std::chrono::duration<double, std::micro> first = std::chrono::steady_clock::now() - start;
    state.counters["first_frame_us"] = first.count();
    bench->Frames(kWarmUpFrames - 1);
    const std::string error = bench->App().Gui.txtError->GetText();
    if (!error.empty()) {
        state.SkipWithError(("a long text failed: " + error).c_str());
        return nullptr;
    }
    return bench;
}

void FrameAndBareEvaluation(benchmark::State& state, const LongTextCase& c) {
    auto bench = Prepared(state, c);
    if (!bench) return;
    app::App& app = bench->App();
    tEval& exprs = app.Exprs;
    double abscissas[500];
    for (int px = 0; px < 500; ++px) abscissas[px] = SampleAbscissa(app.Graph, static_cast<float>(px));
    double bareSeconds = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        app.Frame();
        const double framed = ThreadCpuSeconds();
        double sum = 0.0;
        for (const auto& entry : c.slots) {
            TmuParser& parser = *exprs.Parser[entry.first];
            for (int px = 0; px < 500; ++px) {
                exprs.x = abscissas[px];
                sum += parser.Eval();
            }
        }
        benchmark::DoNotOptimize(sum);
        const double evaluated = ThreadCpuSeconds();
        state.SetIterationTime(framed - start);
        bareSeconds += evaluated - framed;
    }
    state.counters[kBareEvaluationCounter] = benchmark::Counter(bareSeconds * 1e6, benchmark::Counter::kAvgIterations);
}

// "sin(sin(...sin(x)...))", `depth` calls deep.
std::string NestedSines(int depth) {
    std::string text;
    text.reserve(static_cast<size_t>(depth) * 5 + 1);
    for (int k = 0; k < depth; ++k) text += "sin(";
    text += 'x';
    text.append(static_cast<size_t>(depth), ')');
    return text;
}

// Ten slots of 999 remainders of a huge by a tiny number (19,979 characters), about half a
// second a curve, traced with the real processor time: each frame stops at its share, and the
// whole trace takes several seconds, far more than the frames timed here.
void FramesWhileTracingCostlyTexts(benchmark::State& state) {
    std::string text;
    for (int k = 0; k < 999; ++k) text += (k ? "+" : "") + std::string("mod(x*1e300,1e-300)");
    BenchApp bench(TracingTime::Real);
    tEval& exprs = bench.App().Exprs;
    for (int slot = 0; slot < 10; ++slot) {
        bench.Commit(slot, text);
        bench.SwitchOn(slot);
        // Parsed before timing, as the tracer hands it over: a parse is not the budget's to bound.
        exprs.Parser[slot]->SetExpr(exprs.Expr[slot]);
        exprs.x = 0.0;
        exprs.Parser[slot]->Eval();
    }
    bench.PointerOverPlot();
    const unsigned long cut = exprs.PassesCut();
    double longest = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        bench.App().Frame();
        const double frame = ThreadCpuSeconds() - start;
        state.SetIterationTime(frame);
        longest = frame > longest ? frame : longest;
    }
    state.counters[kLongestFrameCounter] = longest * 1e6;
    if (static_cast<benchmark::IterationCount>(exprs.PassesCut() - cut) != state.iterations())
        state.SkipWithError("a frame finished the trace: the frames timed were not all cut short");
}

// "x^x^...^x", at most `length` characters.
std::string PowerTower(std::size_t length) {
    std::string text = "x";
    while (text.size() + 2 <= length) text += "^x";
    return text;
}

}  // namespace

void RegisterLongTextBenchmarks() {
    const std::string sines = NestedSines(kNestedSineDepth);
    const std::string tower = PowerTower(kLongestAcceptedText);
    // Ten nests of sines rather than towers: the evaluator library takes over a second to parse
    // a tower (its tokenizer rescans a text of letters and operators at every token), and each
    // run of the benchmark parses its texts anew. A sine nest parses in under a tenth of that
    // and costs about as much per sample.
    std::vector<std::pair<int, std::string>> ten;
    for (int slot = 0; slot < 10; ++slot) ten.emplace_back(slot, sines);

    const LongTextCase cases[] = {
        {kLongNestedSines, {{0, sines}}},
        {kLongPowerTower, {{0, tower}}},
        {kLongTenNests, ten},
    };
    for (const LongTextCase& c : cases)
        Configure(benchmark::RegisterBenchmark(c.name, FrameAndBareEvaluation, c))->UseManualTime();
    Configure(benchmark::RegisterBenchmark(kLongCostlyBudgeted, FramesWhileTracingCostlyTexts))
        ->UseManualTime()
        ->Iterations(10);
}

}  // namespace bench
