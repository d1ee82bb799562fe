// Long texts the evaluator cannot fold away: a sine nested 3,999 deep, a tower of 10,000 powers,
// and ten slots holding such texts at once. Their evaluation is the user's to ask for and costs
// what it costs; what the program controls is the rest of the frame, so each whole frame is held
// to the bare evaluation of the same texts at the same 500 abscissas.
#include <benchmark/benchmark.h>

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
    const char* frame;  // benchmark names
    const char* bare;
    std::vector<std::pair<int, std::string>> slots;  // slot, committed text
};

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

void WholeFrame(benchmark::State& state, const LongTextCase& c) {
    auto bench = Prepared(state, c);
    if (!bench) return;
    for (auto _ : state) bench->App().Frame();
}

void BareEvaluation(benchmark::State& state, const LongTextCase& c) {
    auto bench = Prepared(state, c);
    if (!bench) return;
    app::App& app = bench->App();
    tEval& exprs = app.Exprs;
    double abscissas[500];
    for (int px = 0; px < 500; ++px) abscissas[px] = SampleAbscissa(app.Graph, static_cast<float>(px));
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto& entry : c.slots) {
            TmuParser& parser = *exprs.Parser[entry.first];
            for (int px = 0; px < 500; ++px) {
                exprs.x = abscissas[px];
                sum += parser.Eval();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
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
    std::vector<std::pair<int, std::string>> ten;
    for (int slot = 0; slot < 10; ++slot) ten.emplace_back(slot, slot % 2 == 0 ? sines : tower);

    const LongTextCase cases[] = {
        {kFrameNestedSines, kBareNestedSines, {{0, sines}}},
        {kFramePowerTower, kBarePowerTower, {{0, tower}}},
        {kFrameTenLongTexts, kBareTenLongTexts, ten},
    };
    for (const LongTextCase& c : cases) {
        Configure(benchmark::RegisterBenchmark(c.frame, WholeFrame, c));
        Configure(benchmark::RegisterBenchmark(c.bare, BareEvaluation, c));
    }
}

}  // namespace bench
