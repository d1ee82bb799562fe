// A whole frame drawn by the real OpenGL layer into a real window, presented without pacing, so
// that its time is what a frame costs and not what the frame rate allows. Needs an X display
// (make bench starts a virtual one when there is none).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "bench/BenchApp.h"
#include "bench/Benchmarks.h"
#include "bench/minimal/MinimalFrame.h"
#include "plot/tGraph.h"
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

// The run's one window, or nullptr (and the benchmark skipped) when there is none.
RenderWindow* SharedWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no X display: run under xvfb-run, or use make bench, which starts one");
        return nullptr;
    }
    static RenderWindow window;
    if (!window.canvas) {
        state.SkipWithError(("no window: " + window.error).c_str());
        return nullptr;
    }
    return &window;
}

void RenderedFrameWithTenSlots(benchmark::State& state) {
    RenderWindow* shared = SharedWindow(state);
    if (!shared) return;
    RenderWindow& rendered = *shared;
    rendered.ResetState();
    BenchApp bench(*rendered.canvas, *rendered.input);
    bench.SwitchOnDefaultSlots();
    bench.Frames(3);
    app::App& app = bench.App();
    // The view moves every frame as a drag moves it, a pixel at a time, sixty pixels one way and
    // sixty back: every frame is a different picture and is drawn (a still one would not be).
    tGraph& graph = app.Graph;
    const float pixel = graph.Scale * 0.004f;
    const float start = graph.Offset[0];
    int step = 0;
    for (auto _ : state) {
        graph.Offset[0] = start + pixel * float(step < 60 ? step : 120 - step);
        step = (step + 1) % 120;
        app.Frame();
    }
    graph.Offset[0] = start;
}

// The frame of the minimal window (bench/minimal/), in the same window: clear, 40 grey one-pixel
// smoothed lines, swap. The reference the rendered frame is held to.
void MinimalWindowFrame(benchmark::State& state) {
    RenderWindow* rendered = SharedWindow(state);
    if (!rendered) return;
    // The drawing layer keeps track of the OpenGL state it set; it gets it back as it was.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1);
    for (auto _ : state) {
        DrawMinimalFrame();
        rendered->window->Swap();
    }
    glPopAttrib();
}

}  // namespace

void RegisterRenderBenchmarks() {
    // llvmpipe renders on threads of its own, so the frames are judged by the CPU time of the
    // whole process. Not by the wall clock: a swap waits for the X server, which on a loaded
    // machine waits for the processor, and the minimal frame is mostly that wait.
    Configure(benchmark::RegisterBenchmark(kRenderedFrame, RenderedFrameWithTenSlots)->MeasureProcessCPUTime());
    Configure(benchmark::RegisterBenchmark(kMinimalFrame, MinimalWindowFrame)->MeasureProcessCPUTime());
}

}  // namespace bench
