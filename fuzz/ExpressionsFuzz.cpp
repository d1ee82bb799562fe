// Fuzz target "expressions": arbitrary bytes as expression texts. The input is split at its
// first nine line feeds into up to ten texts; text i is cleaned and lower-cased as the panel
// does when it is typed and committed, stored into slot i and switched on. Slots may call each
// other through f0..f9. The whole frame (grid, tracing, panel) then runs at several views, from
// the deepest zoom-in navigation reaches to the widest zoom-out and far pans.
//
// Checked: no crash, no hang, no leak (the sanitizers), and after every frame the invariants of
// CheckFrame, in particular the error box reading "fK: message" or nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/App.h"
#include "panel/TextRules.h"
#include "support/AppRig.h"

namespace {

// Longer inputs are refused: a text a hundred times longer only makes each frame slower.
constexpr std::size_t kMaxInputBytes = 4096;

struct View {
    float scale, offsetX, offsetY;
};

// The start view, the deepest zoom-in (zooming in stops once Scale is 0.2 or less), the widest
// zoom-out short of infinity, far pans both ways, and views in between whose sample x values
// are huge but the curves still land near the plot square.
const View kViews[] = {
    {5.0f, 0.0f, 0.0f},
    {0.18f, 0.0f, 0.0f},
    {3.0e38f, 0.0f, 0.0f},
    {5.0f, 3.0e38f, -3.0e38f},
    {1.0e20f, -1.0e20f, 1.0e20f},
    {0.25f, 12345.678f, -0.001f},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) return -1;
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::array<std::string, expr::kSlots> texts;
    std::array<int, expr::kSlots> enabled{};
    std::size_t start = 0;
    for (int i = 0; i < expr::kSlots && start <= input.size(); ++i) {
        std::size_t end = i == expr::kSlots - 1 ? input.size() : input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        texts[i] = input.substr(start, end - start);
        enabled[i] = 1;
        start = end + 1;
    }

    fuzz::TracingApp& tracer = fuzz::TracingApp::ForNextInput();
    app::App& app = tracer.App();
    for (int i = 0; i < expr::kSlots; ++i) {
        // As the panel does it: cleaned while typed, lower-cased when Enter commits it.
        texts[i] = textrules::LowerCase(app.Gui.CleanString(texts[i]));
        app.Exprs.Expr[i] = texts[i];
        app.Exprs.Enable[i] = enabled[i];
        app.Exprs.Bold[i] = static_cast<float>(i % 2);
    }

    // The first view gets a whole frame; at the others only the curves are traced. What else a
    // frame does there is the same for every input (the grid and the read-out of the same view,
    // the panel's boxes, which the texts never reach), but for the error box's message, which
    // the first frame draws.
    bool whole = true;
    for (const View& view : kViews) {
        app.Graph.Scale = view.scale;
        app.Graph.Offset[0] = view.offsetX;
        app.Graph.Offset[1] = view.offsetY;
        if (whole) {
            fuzz::Require(app.Frame(), "the frame asked to quit");
            whole = false;
        } else {
            app.Exprs.EvalDraw();
        }
        fuzz::CheckFrame(app, tracer.Canvas());
    }
    tracer.PutBack();
    return 0;
}
