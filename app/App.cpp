#include "app/App.h"

#include "platform/NumberText.h"
#include "platform/ResourcePath.h"

namespace app {

const char* const kTitle = "Curvemill  v0.3";

namespace {

// The two fonts, under res/ (see ResourcePath.h for where that is looked for); the backslash is a
// folder separator on every platform.
const char* const kSmallFontPath = "res\\04B_03__.ttf";
const char* const kPanelFontPath = "res\\coders_crux.ttf";

}  // namespace

int FrameRateCounter::FrameRate(std::uint32_t clockMs) {
    // The clock is read as a signed 32-bit value and lifted by 2^32, so the first call is always
    // past the initial deadline of 0 and shows 0 for the first second.
    std::int64_t now = static_cast<std::int64_t>(static_cast<std::int32_t>(clockMs)) + 4294967296LL;
    if (now > deadline_) {
        deadline_ = now + 1000;
        shown_ = frames_;
        frames_ = 0;
    } else {
        ++frames_;
    }
    return shown_;
}

App::Startup::Startup(App& app) {
    tGui::A = tGui::B = tGui::C = tGui::D = 0.0;
    app.SlotColors.assign(10, {});
    // The window exists already (the platform opened it with the title and line smoothing on);
    // from here on everything is drawn with alpha blending.
    app.P.canvas.SetBlend(plat::ALPHABLEND);
}

// Member order is start-up order: colour table and blending, the fonts, the widget kit, then
// the panel, the plot view and the expression set (which reads the panel's boxes).
App::App(plat::Platform& platform)
    : P(platform),
      startup_(*this),
      SmallFont(plat::GlyphFont::Load(plat::ResourcePath(kSmallFontPath, plat::ResourceKind::File), 8,
                                      plat::FONT_BOLD)),
      PanelFont(plat::GlyphFont::Load(plat::ResourcePath(kPanelFontPath, plat::ResourceKind::File), 16,
                                      plat::FONT_SMOOTH)),
      Kit(platform.canvas, platform.input, platform.clock),
      Gui(*this),
      Graph(*this),
      Exprs(*this) {}

bool App::Frame() {
    plat::Input& input = P.input;
    plat::Canvas& canvas = P.canvas;
    input.Poll();
    if (input.KeyHit(27)) return false;
    if (input.AppTerminate()) return false;

    canvas.Cls();
    Graph.DrawGrid();
    Exprs.EvalDraw();
    Gui.Update();

    canvas.DrawText(plat::FormatInt(Rate.FrameRate(P.clock.Millisecs())), 1, 1);
    if (Graph.MouseOver()) {
        // The read-out uses this frame's pointer and the view as this frame's navigation left it.
        float unit = Graph.Scale * 0.004f;
        float x = static_cast<float>(Gui.Mx - 250) * unit - Graph.Offset[0];
        float y = Graph.Offset[1] - static_cast<float>(Gui.My - 250) * unit;
        canvas.DrawText("X:" + plat::FormatG9(x), 1, 10);
        canvas.DrawText("Y:" + plat::FormatG9(y), 1, 20);
    }
    canvas.Flip(-1);
    return true;
}

int App::Run() {
    while (Frame()) {
    }
    return 0;
}

}  // namespace app
