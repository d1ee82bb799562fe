#pragma once
// The expression set: ten slots f0..f9, each with its own evaluator, on/off flag, text and
// bold flag, sharing one sample variable x.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "expr/CurveTrace.h"
#include "expr/SlotText.h"
#include "expr/TraceBudget.h"
#include "expr/parser/SlotFunctions.h"
#include "expr/parser/TmuParser.h"
#include "kit/StateKey.h"
#include "kit/Widgets.h"
#include "gfx/Canvas.h"
#include "platform/Services.h"
#include "plot/ViewMapping.h"
#include "plot/tGraph.h"

namespace expr {

constexpr int kSlots = SlotFunctions::kSlots;  // f0..f9
constexpr int kParameters = 4;                 // a..d

}  // namespace expr

class tEval {
public:
    // Binds the vocabulary into every evaluator, with "a" to "d" bound to `parameters`, and takes
    // each slot's first text from its box in `txtExpr`. Tracing draws on `canvas` over the view
    // `graph`, in `slotColors`, and shows its first error in `txtError`; `clock` measures each
    // pass's share of processor time.
    tEval(gfx::Canvas& canvas, plat::Clock& clock, const tGraph& graph,
          const std::vector<std::vector<int>>& slotColors, const std::array<kit::TextBox*, expr::kSlots>& txtExpr,
          kit::TextBox& txtError, const std::array<double*, expr::kParameters>& parameters);
    // The evaluators hold pointers to x and into this object.
    tEval(const tEval&) = delete;
    tEval& operator=(const tEval&) = delete;

    // Traces every enabled slot across the 500 columns of the plot square and draws it. A pass
    // traces for at most its share of processor time (TraceBudget.h) and draws the curves as far
    // as they go; the next pass goes on from there while the view, the parameters and the texts
    // stay as they were, and starts again when any of them changes.
    void EvalDraw();
    // How many passes have stopped before every curve shown was finished; a frame that changes
    // it must be followed by another.
    unsigned long PassesCut() const { return trace_.PassesCut(); }

    std::array<std::unique_ptr<TmuParser>, expr::kSlots> Parser;
    std::array<int, expr::kSlots> Enable{};
    std::array<expr::SlotText, expr::kSlots> Expr;
    double x = 0.0;
    std::array<float, expr::kSlots> Bold{};

private:
    // Traces slot k's curve further, within the pass's budget; false when the budget ran out
    // before the curve was finished.
    bool Extend(int k, expr::SlotCurve& curve, const plot::TraceMapping& mapping, TraceBudget& budget);
    void DrawCurve(int k, const expr::SlotCurve& curve);
    // Everything the values are computed from, written into `traceInputs_`.
    void WriteTraceInputs(const plot::TraceMapping& mapping);

    gfx::Canvas& canvas_;
    plat::Clock& clock_;
    const tGraph& graph_;
    const std::vector<std::vector<int>>& slotColors_;
    kit::TextBox& txtError_;
    // "f0".."f9" in every evaluator: fK ignores its argument and evaluates Parser[K] at the
    // moment of the call.
    SlotFunctions slotFunctions_{Parser};
    std::array<const double*, expr::kParameters> parameters_;
    EvaluationMeter meter_;  // counts every evaluation of every slot
    expr::CurveTrace trace_;
    kit::StateKey traceInputs_;  // this pass's, kept to be written again without allocating
};
