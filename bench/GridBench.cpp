// The grid alone at the default view and at extreme ones, with the drawing calls each costs.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/BenchApp.h"
#include "bench/Benchmarks.h"
#include "platform/Keys.h"

namespace bench {

namespace {

using ViewSetter = std::function<void(BenchApp&)>;

void SetView(BenchApp& bench, float scale, float offsetX, float offsetY) {
    tGraph& graph = bench.App().Graph;
    graph.Scale = scale;
    graph.Offset[0] = offsetX;
    graph.Offset[1] = offsetY;
}

// Down held with the pointer over the plot: every frame zooms out by a tenth.
void ZoomOutFrames(BenchApp& bench, int frames) {
    bench.PointerOverPlot();
    bench.Input().Press(plat::vk::Down);
    bench.Frames(frames);
    bench.Input().Release(plat::vk::Down);
}

void GridAtView(benchmark::State& state, const ViewSetter& setView) {
    BenchApp bench;
    setView(bench);
    tGraph& graph = bench.App().Graph;
    const long long before = bench.DrawCalls();
    graph.DrawGrid();
    state.counters["draw_calls"] = static_cast<double>(bench.DrawCalls() - before);
    state.counters["scale"] = graph.Scale;
    for (auto _ : state) graph.DrawGrid();
}

}  // namespace

void RegisterGridBenchmarks() {
    struct View { const char* name; ViewSetter set; };
    const View views[] = {
        {kGridDefault, [](BenchApp&) {}},
        // Just short of a step of 2: lines 12.5 pixels apart, the closest the step rule allows.
        {kGridDensest, [](BenchApp& b) { SetView(b, 19.99f, 0.0f, 0.0f); }},
        {kGridScale, [](BenchApp& b) { SetView(b, 1e12f, 0.0f, 0.0f); }},
        {kGridOffset, [](BenchApp& b) { SetView(b, 5.0f, 1e9f, 1e9f); }},
        {kGridScaleOffset, [](BenchApp& b) { SetView(b, 1e12f, 1e9f, 1e9f); }},
        {kGridZoomedOut, [](BenchApp& b) { ZoomOutFrames(b, 300); }},
    };
    for (const View& view : views) Configure(benchmark::RegisterBenchmark(view.name, GridAtView, view.set));
}

}  // namespace bench
