#include "FuzzSupport.h"

#include <optional>

#include "app/App.h"
#include "kit/StateKey.h"
#include "support/Fakes.h"
#include "support/FrameCheck.h"

namespace fuzz {

void CheckFrame(const app::App& app, const fake::Rig& rig) { CheckFrame(app, rig.canvas); }

void CheckFrame(const app::App& app, const gfx::Canvas& canvas) {
    const std::string fault = fake::FrameFault(app, canvas);
    Require(fault.empty(), fault);
}

// Member order is construction order: the doubles before the application handed them.
struct TracingApp::Parts : fake::Services {
    fake::CountingCanvas canvas;
    fake::FakeClock clock;
    plat::Platform platform{canvas, input, clock, out, dialogs, clipboards, {"/opt/curvemill/curvemill"}};
    app::App app{platform};
    const gfx::DrawState startState = canvas.State();
    int starts = 0;
    std::optional<kit::StateKey> settledKit;  // the widget kit at the second start
};

TracingApp::TracingApp() : parts_(std::make_unique<Parts>()) {}
TracingApp::~TracingApp() = default;

TracingApp& TracingApp::ForNextInput() {
    static TracingApp shared;
    Parts& p = *shared.parts_;
    // The first input finds the kit as start-up left it, before any frame; every later one must
    // find it as the second did.
    if (++p.starts >= 2) {
        kit::StateKey kit;
        p.app.Kit.WriteState(kit);
        if (!p.settledKit) p.settledKit = kit;
        Require(kit == *p.settledKit, "the application kept for every input did not come back to its "
                                      "state at the start of the second input");
    }
    return shared;
}

app::App& TracingApp::App() { return parts_->app; }
const gfx::Canvas& TracingApp::Canvas() const { return parts_->canvas; }

void TracingApp::PutBack() {
    Parts& p = *parts_;
    app::App& app = p.app;
    p.canvas.RestoreState(p.startState);
    tGui::A = tGui::B = tGui::C = tGui::D = 0.0;
    for (const auto& parser : app.Exprs.Parser) parser->SetExpr("");
    app.Gui.txtError->SetText("");
}

}  // namespace fuzz
