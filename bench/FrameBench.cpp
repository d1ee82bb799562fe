// The frame's logic over the null canvas: ten default slots against their bare evaluation, a
// chain of slot calls, and a very long committed text against an ordinary one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchApp.h"
#include "bench/Benchmarks.h"
#include "plot/PlotSquare.h"

namespace bench {

namespace {

// A few frames before timing: the first one parses every text, the kit settles its layout.
constexpr int kWarmUpFrames = 3;

void FrameWithTenSlots(benchmark::State& state) {
    BenchApp bench;
    bench.SwitchOnDefaultSlots();
    bench.PointerOverPlot();
    bench.Frames(kWarmUpFrames);
    for (auto _ : state) bench.App().Frame();
    if (!bench.App().Gui.txtError->GetText().empty())
        state.SkipWithError(("a default slot failed: " + bench.App().Gui.txtError->GetText()).c_str());
}

// The floor the frame is held to: the same evaluators at the same 500 abscissas, and nothing
// else. The tracer's own work (pixel arithmetic, drawing calls) and the rest of the frame are
// what the ratio to this measures.
void BareEvaluationOfTenSlots(benchmark::State& state) {
    BenchApp bench;
    bench.SwitchOnDefaultSlots();
    bench.Frames(kWarmUpFrames);  // leaves every evaluator holding its parsed text
    app::App& app = bench.App();
    tEval& exprs = app.Exprs;
    double abscissas[plot::kSize];
    for (int px = 0; px < plot::kSize; ++px) abscissas[px] = SampleAbscissa(app.Graph, static_cast<float>(px));
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < expr::kSlots; ++i) {
            TmuParser& parser = *exprs.Parser[i];
            for (int px = 0; px < plot::kSize; ++px) {
                exprs.x = abscissas[px];
                sum += parser.Eval();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void FrameWithSlotChain(benchmark::State& state) {
    BenchApp bench;
    for (int i = 0; i < expr::kSlots; ++i) {
        bench.Commit(i, ChainText(i));
        bench.SwitchOn(i);
    }
    bench.PointerOverPlot();
    bench.Frames(kWarmUpFrames);
    for (auto _ : state) bench.App().Frame();
    if (!bench.App().Gui.txtError->GetText().empty())
        state.SkipWithError(("the chain failed: " + bench.App().Gui.txtError->GetText()).c_str());
}

// Slot 0 alone, holding `text` committed once. Timed over the 100 frames after the first one,
// which parses it and is reported as a counter of its own. A fixed count, and not a minimum
// time, because the evaluator library's parse of a 19,999-character sum takes most of a second
// and every run of the benchmark commits anew.
constexpr int kFramesAfterCommit = 100;

enum class Step { Tracing, WholeFrame };

// Whether the evaluator is to take the text or refuse it: the benchmark checks that it measured
// the path it is named after.
enum class Outcome { Drawn, Refused };

void OneCommittedSlot(benchmark::State& state, const std::string& text, Step step, Outcome outcome) {
    BenchApp bench;
    bench.Commit(0, text);
    bench.SwitchOn(0);
    bench.PointerOverPlot();
    const auto start = std::chrono::steady_clock::now();
    bench.Frames(1);
    const std::chrono::duration<double, std::micro> first = std::chrono::steady_clock::now() - start;
    bench.Frames(kWarmUpFrames - 1);
    tEval& exprs = bench.App().Exprs;
    if (step == Step::Tracing) {
        for (auto _ : state) exprs.EvalDraw();
    } else {
        for (auto _ : state) bench.App().Frame();
    }
    state.counters["first_frame_us"] = first.count();
    const std::string error = bench.App().Gui.txtError->GetText();
    if (outcome == Outcome::Drawn && !error.empty()) state.SkipWithError(("the text failed: " + error).c_str());
    if (outcome == Outcome::Refused && error.empty()) state.SkipWithError("the text was not refused");
}

// Start-up's own share: fonts rasterised, skin read, panel built, evaluators bound, and the
// first frame with its parses (the window and the OpenGL driver are not in it).
void StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BenchApp bench;
        bench.Frames(1);
    }
}

}  // namespace

void RegisterFrameBenchmarks() {
    Configure(benchmark::RegisterBenchmark(kStartup, StartupToFirstFrame));
    Configure(benchmark::RegisterBenchmark(kFrameTenSlots, FrameWithTenSlots));
    Configure(benchmark::RegisterBenchmark(kBareEvalTenSlots, BareEvaluationOfTenSlots));
    Configure(benchmark::RegisterBenchmark(kFrameSlotChain, FrameWithSlotChain));

    const std::string ordinary = "x";
    const std::string longest = RepeatedSum(kLongestAcceptedText);
    const std::string refused = RepeatedSum(kLongestAcceptedText + 1);
    struct Case { const char* tracing; const char* frame; std::string text; Outcome outcome; };
    for (const Case& c : {Case{kTraceOrdinary, kFrameOrdinary, ordinary, Outcome::Drawn},
                          Case{kTraceLong, kFrameLong, longest, Outcome::Drawn},
                          Case{kTraceRefused, kFrameRefused, refused, Outcome::Refused}}) {
        Configure(benchmark::RegisterBenchmark(c.tracing, OneCommittedSlot, c.text, Step::Tracing, c.outcome))
            ->Iterations(kFramesAfterCommit);
        Configure(benchmark::RegisterBenchmark(c.frame, OneCommittedSlot, c.text, Step::WholeFrame, c.outcome))
            ->Iterations(kFramesAfterCommit);
    }
}

}  // namespace bench
