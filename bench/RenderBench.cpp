// A whole frame drawn by the real OpenGL layer into a real window, presented without pacing, so
// that its time is what a frame costs and not what the frame rate allows. Needs an X display
// (make bench starts a virtual one when there is none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "bench/BenchApp.h"
#include "bench/Benchmarks.h"
#include "platform/desktop/GlCanvas.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/Window.h"

namespace bench {

namespace {

// One window for the whole run, opened at the first rendered benchmark. The application is made
// anew for each run: the widget kit acts on the application made last, and the other benchmarks
// make theirs in between.
struct RenderWindow {
    std::unique_ptr<plat::Window> window;
    MonotonicClock clock;
    std::unique_ptr<plat::GlCanvas> canvas;
    std::unique_ptr<plat::SdlInput> input;
    std::string error;

    RenderWindow() {
        window = plat::Window::Open(app::kTitle, 1000, 500, error);
        if (!window) return;
        canvas = std::make_unique<plat::GlCanvas>(*window, clock, 0);  // 0: no pacing at all
        input = std::make_unique<plat::SdlInput>();
    }

    // The drawing state as a new window has it, so that nothing of an earlier application (its
    // fonts are gone) is left in it.
    void ResetState() {
        plat::DrawState fresh;
        fresh.viewport = plat::Rect{0, 0, canvas->Width(), canvas->Height()};
        canvas->RestoreState(fresh);
    }
};

void RenderedFrameWithTenSlots(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no X display: run under xvfb-run, or use make bench, which starts one");
        return;
    }
    static RenderWindow rendered;
    if (!rendered.canvas) {
        state.SkipWithError(("no window: " + rendered.error).c_str());
        return;
    }
    rendered.ResetState();
    BenchApp bench(*rendered.canvas, *rendered.input);
    bench.SwitchOnDefaultSlots();
    bench.Frames(3);
    app::App& app = bench.App();
    for (auto _ : state) app.Frame();
}

}  // namespace

void RegisterRenderBenchmarks() {
    // llvmpipe renders on threads of its own: only the wall clock sees the whole frame.
    Configure(benchmark::RegisterBenchmark(kRenderedFrame, RenderedFrameWithTenSlots)->UseRealTime());
}

}  // namespace bench
