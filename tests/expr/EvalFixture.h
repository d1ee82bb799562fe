#pragma once
// Curve tracing on its own: the whole application over the test doubles, with EvalDraw called
// directly so the drawing record holds only what the tracer drew.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/AppFixture.h"

class EvalTest : public AppTest {
protected:
    // Switches every slot off except those given texts here.
    void Only(std::vector<std::pair<int, std::string>> slots) {
        exprs().Enable.fill(0);
        for (auto& [k, text] : slots) {
            exprs().Expr[k] = text;
            exprs().Enable[k] = 1;
        }
    }
    void Trace() {
        rig.canvas.Clear();
        exprs().EvalDraw();
    }
    // The tracer's drawing calls, rectangles and lines, in order.
    std::vector<fake::DrawCall> Curve() const {
        std::vector<fake::DrawCall> out;
        for (const auto& c : rig.canvas.calls)
            if (c.op == fake::DrawCall::Rect || c.op == fake::DrawCall::Line) out.push_back(c);
        return out;
    }
    // The drawing calls made in slot k's colour.
    std::vector<fake::DrawCall> CurveOf(int k) const {
        const std::vector<int>& rgb = app->SlotColors[k];
        std::vector<fake::DrawCall> out;
        for (const auto& c : Curve())
            if (c.state.r == rgb[0] && c.state.g == rgb[1] && c.state.b == rgb[2]) out.push_back(c);
        return out;
    }
    std::string ErrorText() const { return app->Gui.txtError->GetText(); }
};

namespace evaltest {

// A bound function worth its argument that charges the fake clock's processor time at every
// call: values as costly as a test needs, without spending the time.
struct Charger {
    fake::FakeClock* clock;
    std::uint64_t micros = 0;  // charged at every call
};
inline double Charge(void* charger, double v) {
    auto* c = static_cast<Charger*>(charger);
    c->clock->threadMicros += c->micros;
    return v;
}

// "cost(x)+cost(x)+...", `terms` calls of a charging function named "cost", worth `terms` times
// x. At a microsecond a call its value costs what the costliest functions really take for the
// same number of evaluation steps (three a term).
inline std::string CostlyTerms(int terms) {
    std::string text;
    for (int k = 0; k < terms; ++k) text += k ? "+cost(x)" : "cost(x)";
    return text;
}

// A bound function that records each argument it is called with.
inline double RecordArgument(void* record, double v) {
    static_cast<std::vector<double>*>(record)->push_back(v);
    return v;
}

}  // namespace evaltest
