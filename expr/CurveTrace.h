#pragma once
// The curves as far as tracing has got, kept from one frame to the next while a costly trace is
// shared out over several (expr/TraceBudget.h), together with what they were traced from.
#include <array>
#include <string>
#include <utility>

#include "expr/parser/SlotFunctions.h"
#include "kit/StateKey.h"
#include "plot/PlotSquare.h"

namespace expr {

// One slot's curve: the columns sampled so far, from the left.
struct SlotCurve {
    int sampled = 0;                         // columns sampled, 0 to plot::kSize
    std::array<bool, plot::kSize> finite{};  // whether the column's value was finite
    std::array<float, plot::kSize> rows{};   // where it was, the row it is drawn at
    bool failed = false;                     // an error came at column `sampled` and ends the curve
    std::string error;                       // then the Error box's text, "fK: message"

    bool Finished() const { return failed || sampled == plot::kSize; }
    void Add(bool isFinite, float row) {
        finite[static_cast<std::size_t>(sampled)] = isFinite;
        rows[static_cast<std::size_t>(sampled)] = row;
        ++sampled;
    }
    void Fail(std::string text) {
        failed = true;
        error = std::move(text);
    }
};

class CurveTrace {
public:
    // Starts a tracing pass over `inputs`: everything the values are computed from, as the
    // tracer writes it down (the view, the parameters, every evaluator's version). The curves are
    // kept when the inputs are those they were traced from and the trace needed more than one
    // pass: this pass then goes on where the last one stopped, or, the curves being finished,
    // draws them without evaluating anything. Otherwise every curve starts afresh, so a trace
    // that fits into one pass is done anew in every frame, as it always was. Takes the key over
    // (swapping it with the one kept).
    void Begin(kit::StateKey& inputs);
    SlotCurve& Slot(int k) { return slots_.at(static_cast<std::size_t>(k)); }
    // Ends the pass; `cut` when the budget stopped it before every curve shown was finished.
    void End(bool cut);
    // How many passes have been cut: a frame that leaves tracing to the next one changes it.
    unsigned long PassesCut() const { return passesCut_; }

private:
    kit::StateKey inputs_;
    std::array<SlotCurve, SlotFunctions::kSlots> slots_;
    bool kept_ = false;  // the trace has needed more than one pass since it started
    unsigned long passesCut_ = 0;
};

}  // namespace expr
