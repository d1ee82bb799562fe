// Curve tracing: every enabled slot sampled at the 500 columns of the plot square and drawn as
// a polyline in its colour, the first error of the frame shown in the panel's error box.
#include "expr/tEval.h"

#include <cmath>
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

    DrawingStateRestorer restorer(canvas);
    canvas.SetAlpha(1.0f);
    // Curves belong to the plot square: the smoothed edge of a line ending at its last column
    // stays out of the gap beside it, and a moving plot changes nothing beyond the square.
    canvas.SetClip(gfx::Rect{0, 0, plot::kSize, plot::kSize});
    for (int i = 0; i < expr::kSlots; ++i) {
        if (!Enable[i] || !HasVisibleCharacter(Expr[i])) continue;
        TmuParser& parser = *Parser[i];
        const std::vector<int>& color = slotColors_[i];
        canvas.SetColor(color[0], color[1], color[2]);
        canvas.SetLineWidth(1.0f + Bold[i]);

        bool drawnAny = false;
        float prevX = 0.0f, prevY = 0.0f;
        for (float px = 0.0f; px < static_cast<float>(plot::kSize); px += 1.0f) {
            x = static_cast<double>(mapping.Abscissa(px));

            double v;
            try {
                v = parser.Eval();
            } catch (const TmuParserException& e) {
                // The Error box is set once a frame, never cleared and set again: the same long
                // message again is then no change of the frame's state, and a still picture
                // showing it stays still.
                txtError_.SetText("f" + std::to_string(i) + ": " + e.message);
                return;  // the restorer leaves the drawing state as every step must
            }
            if (!std::isfinite(v)) continue;

            const float py = mapping.Row(static_cast<float>(v));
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
    txtError_.SetText("");
}
