#pragma once
// A whole application over a given canvas, with the helpers the benchmarks share: switching the
// default slots on the way the enable boxes do, committing a text the way Enter does, and the
// abscissas the tracer samples.
#include <memory>
#include <string>

#include "app/App.h"
#include "support/Fakes.h"

namespace bench {

// The application reads its fonts and skin from res/ in the working directory; benchmarks run
// from wherever they are started, so the process moves to the source tree once.
void EnterResourceFolder();

// What the tracer's budget of processor time sees. Most benchmarks compare whole frames with
// the bare evaluation of the same texts, so their clock reads no processor time and no tracing
// pass is ever cut short; the benchmark of the budget itself reads the real one.
enum class TracingTime { Unmeasured, Real };

// The real clock, with the processor time as `TracingTime` says.
class BenchClock : public fake::SteadyClock {
public:
    explicit BenchClock(TracingTime tracing) : tracing_(tracing) {}
    std::uint64_t ThreadMicros() override {
        return tracing_ == TracingTime::Real ? fake::SteadyClock::ThreadMicros() : 0;
    }

private:
    TracingTime tracing_;
};

class BenchApp {
public:
    // Over the counting canvas, which draws nothing.
    explicit BenchApp(TracingTime tracing = TracingTime::Unmeasured);
    // Over a canvas and input owned elsewhere (the window's), with the same services.
    BenchApp(gfx::Canvas& canvas, plat::Input& input);

    app::App& App() { return *app_; }
    // Counts drawing calls when running over the counting canvas; 0 otherwise.
    long long DrawCalls() const { return counting_ ? counting_->calls : 0; }
    // The input benchmarks script (over the counting canvas).
    fake::ScriptedInput& Input() { return services_.input; }

    // Every slot switched on with its default text, lower-cased, as ticking its box does.
    void SwitchOnDefaultSlots();
    // The text as Enter in slot i's box leaves it: in the box and, lower-cased, in the slot.
    void Commit(int slot, const std::string& text);
    void SwitchOn(int slot);
    // Runs whole frames (the first one after a new text parses it).
    void Frames(int n);
    // The pointer rests over the plot square, so the frame draws the coordinate read-out.
    void PointerOverPlot();

private:
    std::unique_ptr<fake::CountingCanvas> counting_;
    // Nothing happens unless a benchmark scripts it: no keys, no buttons, no wheel, no close; no
    // dialog answers, and what the program prints is kept.
    fake::Services services_;
    BenchClock clock_;
    plat::Platform platform_;
    std::unique_ptr<app::App> app_;
};

// The world x that column px samples at the current view, computed in the tracer's own steps.
double SampleAbscissa(const tGraph& graph, float px);

// Slot k calls slot k - 1: "x" in slot 0, then "f0(x)+1", "f1(x)+1", ... "f8(x)+1".
std::string ChainText(int slot);

// "x+x+...+x" with `length` characters (an odd length ends in "x"; an even one in "x+x ").
std::string RepeatedSum(std::size_t length);

}  // namespace bench
