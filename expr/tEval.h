#pragma once
// The expression set: ten slots f0..f9, each with its own evaluator, on/off flag, text and
// bold flag, sharing one sample variable x.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "expr/SlotText.h"
#include "expr/parser/SlotFunctions.h"
#include "expr/parser/TmuParser.h"
#include "kit/Widgets.h"
#include "gfx/Canvas.h"
#include "plot/tGraph.h"

namespace expr {

constexpr int kSlots = SlotFunctions::kSlots;  // f0..f9
constexpr int kParameters = 4;                 // a..d

}  // namespace expr

class tEval {
public:
    // Binds the vocabulary into every evaluator, with "a" to "d" bound to `parameters`, and takes
    // each slot's first text from its box in `txtExpr`. Tracing draws on `canvas` over the view
    // `graph`, in `slotColors`, and shows its first error in `txtError`.
    tEval(gfx::Canvas& canvas, const tGraph& graph, const std::vector<std::vector<int>>& slotColors,
          const std::array<kit::TextBox*, expr::kSlots>& txtExpr, kit::TextBox& txtError,
          const std::array<double*, expr::kParameters>& parameters);
    // The evaluators hold pointers to x and into this object.
    tEval(const tEval&) = delete;
    tEval& operator=(const tEval&) = delete;

    // Traces every enabled slot across the 500 columns of the plot square and draws it.
    void EvalDraw();

    std::array<std::unique_ptr<TmuParser>, expr::kSlots> Parser;
    std::array<int, expr::kSlots> Enable{};
    std::array<expr::SlotText, expr::kSlots> Expr;
    double x = 0.0;
    std::array<float, expr::kSlots> Bold{};

private:
    gfx::Canvas& canvas_;
    const tGraph& graph_;
    const std::vector<std::vector<int>>& slotColors_;
    kit::TextBox& txtError_;
    // "f0".."f9" in every evaluator: fK ignores its argument and evaluates Parser[K] at the
    // moment of the call.
    SlotFunctions slotFunctions_{Parser};
};
