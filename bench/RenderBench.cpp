// A whole frame drawn by the real drawing engine and its OpenGL executor into a real window, presented without pacing, so
// that its time is what a frame costs and not what the frame rate allows. Needs an X display
// (make bench starts a virtual one when there is none).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "bench/BenchApp.h"
#include "bench/Benchmarks.h"
#include "bench/minimal/MinimalFrame.h"
#include "plot/tGraph.h"
#include "desktop/GlExecutor.h"
#include "desktop/SdlInput.h"
#include "desktop/Window.h"
#include "gfx/RetainedCanvas.h"

namespace bench {

namespace {

// One window for the whole run, opened at the first rendered benchmark. The application is made
// anew for each run: the widget kit acts on the application made last, and the other benchmarks
// make theirs in between.
struct RenderWindow {
    std::unique_ptr<plat::Window> window;
    fake::SteadyClock clock;
    std::unique_ptr<plat::GlExecutor> executor;
    std::unique_ptr<gfx::RetainedCanvas> canvas;
    std::unique_ptr<plat::SdlInput> input;
    std::string error;

    RenderWindow() {
        window = plat::Window::Open(app::kTitle, 1000, 500, error);
        if (!window) return;
        executor = std::make_unique<plat::GlExecutor>(*window);
        canvas = std::make_unique<gfx::RetainedCanvas>(*executor);  // no pacer: no pacing at all
        input = std::make_unique<plat::SdlInput>();
    }

    // The drawing state as a new window has it, so that nothing of an earlier application (its
    // fonts are gone) is left in it.
    void ResetState() {
        gfx::DrawState fresh;
        fresh.viewport = gfx::Rect{0, 0, canvas->Width(), canvas->Height()};
        canvas->RestoreState(fresh);
    }
};

// The run's one window, or nullptr (and the benchmark skipped) when there is none.
RenderWindow* SharedWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no X display: run bench/run.sh (make bench), which starts one");
        return nullptr;
    }
    static RenderWindow window;
    if (!window.canvas) {
        state.SkipWithError(("no window: " + window.error).c_str());
        return nullptr;
    }
    return &window;
}

// The renderer draws on threads of its own: what a frame costs is the CPU time of the whole
// process. Not the wall clock: a swap waits for the X server, which on a loaded machine waits
// for the processor, and the minimal frame is mostly that wait.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The minimal window's frame (bench/minimal/) in the same window: clear, 40 grey one-pixel
// smoothed lines, swap, with the minimal window's settings. The executor keeps track of the OpenGL
// state it set, so the state is put back as it was; the swap leaves the back buffer's picture as
// it was here.
void DrawMinimalWindowFrame(RenderWindow& window) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1);
    DrawMinimalFrame();
    window.window->Swap();
    glFinish();
    glPopAttrib();
}

// Each iteration draws a rendered frame and then the minimal window's frame, each timed by the
// process's CPU clock: the two see the machine in the same state, so its load falls on both
// alike and their ratio holds still where two separate benchmarks would drift apart.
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
    double minimalSeconds = 0.0;
    for (auto _ : state) {
        graph.Offset[0] = start + pixel * float(step < 60 ? step : 120 - step);
        step = (step + 1) % 120;
        const double begun = ProcessCpuSeconds();
        app.Frame();
        glFinish();  // the renderer's threads done with this frame before the clock is read
        const double framed = ProcessCpuSeconds();
        DrawMinimalWindowFrame(rendered);
        const double drawn = ProcessCpuSeconds();
        state.SetIterationTime(framed - begun);
        minimalSeconds += drawn - framed;
    }
    graph.Offset[0] = start;
    state.counters[kMinimalFrameCounter] = benchmark::Counter(minimalSeconds * 1e6, benchmark::Counter::kAvgIterations);
}

}  // namespace

void RegisterRenderBenchmarks() {
    // Each repetition first draws for a while untimed: the benchmark before it (chosen at random)
    // may have left the allocator and the caches cold, which the running program never sees.
    Configure(benchmark::RegisterBenchmark(kRenderedFrame, RenderedFrameWithTenSlots))
        ->UseManualTime()
        ->MinWarmUpTime(0.05);
}

}  // namespace bench
