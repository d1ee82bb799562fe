// Curve tracing: every enabled slot sampled at the 500 columns of the plot square and drawn as
// a polyline in its colour, the first error of the frame shown in the panel's error box. A pass
// samples within its budget of processor time and the curves are kept between passes
// (CurveTrace.h), so a costly trace is finished over several frames.
#include "expr/tEval.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "plot/ViewMapping.h"

namespace {

// A text counts only if some character in it is above the blank (code 32); control characters
// and blanks alone leave the slot untraced. Bytes of multi-byte characters are all above 32.
bool HasVisibleCharacter(const std::string& text) {
    for (char ch : text) {
        if (static_cast<unsigned char>(ch) > 32) return true;
    }
    return false;
}

// Every way out of the tracer, an error or an exception passing through included, leaves line
// width 1, alpha 1 and white for whatever is drawn next.
class DrawingStateRestorer {
public:
    explicit DrawingStateRestorer(gfx::Canvas& canvas) : canvas_(canvas) {}
    ~DrawingStateRestorer() {
        canvas_.SetLineWidth(1.0f);
        canvas_.SetAlpha(1.0f);
        canvas_.SetColor(255, 255, 255);
    }
    DrawingStateRestorer(const DrawingStateRestorer&) = delete;
    DrawingStateRestorer& operator=(const DrawingStateRestorer&) = delete;

private:
    gfx::Canvas& canvas_;
};

}  // namespace

void tEval::EvalDraw() {
    gfx::Canvas& canvas = canvas_;

    // All pixel arithmetic is single precision, one rounding per operation in the order
    // written, so that the curves land on the same pixels as the grid's mapping.
    const plot::TraceMapping mapping(graph_);

    // Every slot's evaluator takes its committed text before anything is evaluated, switched on
    // or not: a slot another slot calls must answer with the text its box last committed, even
    // when an error ends this pass before the slot's own turn. An evaluator given the text it
    // already holds keeps its parsed form, so nothing is parsed twice.
    for (int i = 0; i < expr::kSlots; ++i) Parser[i]->SetExpr(Expr[i]);
    WriteTraceInputs(mapping);
    trace_.Begin(traceInputs_);

    DrawingStateRestorer restorer(canvas);
    canvas.SetAlpha(1.0f);
    // Curves belong to the plot square: the smoothed edge of a line ending at its last column
    // stays out of the gap beside it, and a moving plot changes nothing beyond the square.
    canvas.SetClip(gfx::Rect{0, 0, plot::kSize, plot::kSize});
    TraceBudget budget(clock_, meter_);
    // The Error box is set once, at the end: a long message set again unchanged is no change of
    // the frame's state, so a still picture with it stays still.
    const std::string* error = nullptr;
    bool cut = false;
    for (int i = 0; i < expr::kSlots; ++i) {
        if (!Enable[i] || !HasVisibleCharacter(Expr[i])) continue;
        expr::SlotCurve& curve = trace_.Slot(i);
        if (!curve.Finished()) cut = !Extend(i, curve, mapping, budget);
        DrawCurve(i, curve);
        // The slots after an error, or after a curve the budget left unfinished, wait.
        if (curve.failed) error = &curve.error;
        if (!curve.Finished() || curve.failed) break;
    }
    txtError_.SetText(error ? *error : std::string());
    trace_.End(cut);
}

bool tEval::Extend(int k, expr::SlotCurve& curve, const plot::TraceMapping& mapping, TraceBudget& budget) {
    TmuParser& parser = *Parser[k];
    while (!curve.Finished()) {
        if (!budget.Left()) return false;
        x = static_cast<double>(mapping.Abscissa(static_cast<float>(curve.sampled)));
        double v;
        try {
            v = parser.Eval();
        } catch (const TmuParserException& e) {
            curve.Fail("f" + std::to_string(k) + ": " + e.message);
            break;
        }
        const bool finite = std::isfinite(v);
        curve.Add(finite, finite ? mapping.Row(static_cast<float>(v)) : 0.0f);
    }
    return true;
}

void tEval::DrawCurve(int k, const expr::SlotCurve& curve) {
    gfx::Canvas& canvas = canvas_;
    const std::vector<int>& color = slotColors_[k];
    canvas.SetColor(color[0], color[1], color[2]);
    canvas.SetLineWidth(1.0f + Bold[k]);
    // A column without a finite value is left out, and the curve joined across it.
    bool drawnAny = false;
    float prevX = 0.0f, prevY = 0.0f;
    for (int column = 0; column < curve.sampled; ++column) {
        if (!curve.finite[column]) continue;
        const float px = static_cast<float>(column);
        const float py = curve.rows[column];
        if (!drawnAny) {
            canvas.DrawRect(px, py, 1.0f, 1.0f);
            drawnAny = true;
        } else {
            canvas.DrawLine(prevX, prevY, px, py, true);
        }
        prevX = px;
        prevY = py;
    }
}

void tEval::WriteTraceInputs(const plot::TraceMapping& mapping) {
    kit::StateKey& key = traceInputs_;
    key.Clear();
    // The mapping's rows follow from these too.
    for (float v : {mapping.scale, mapping.offsetX, mapping.offsetY}) key.Add(v);
    for (const double* p : parameters_) key.Add(*p);
    // A version grows with every new text and definition of its evaluator; any slot may be called.
    for (const auto& parser : Parser) key.Add(static_cast<std::uint64_t>(parser->Version()));
}
