#include "app/App.h"

#include <utility>

#include "platform/NumberText.h"
#include "platform/ResourcePath.h"
#include "plot/ViewMapping.h"

namespace app {

const char* const kTitle = "Curvemill  v0.3";

namespace {

// The two fonts, under res/ (see ResourcePath.h for where that is looked for); the backslash is a
// folder separator on every platform.
const char* const kSmallFontPath = "res\\04B_03__.ttf";
const char* const kPanelFontPath = "res\\coders_crux.ttf";

}  // namespace

App::Startup::Startup(App& app) {
    tGui::A = tGui::B = tGui::C = tGui::D = 0.0;
    app.SlotColors.assign(expr::kSlots, {});
}

// Member order is start-up order: colour table, the fonts, the widget kit, then
// the panel, the plot view and the expression set. The panel comes first and builds the widgets
// the other two read (the view reads the pointer the panel samples, the expression set the
// expression and error boxes); it is handed the view and the expression set, made right after
// it, only to change them from its first Update on.
App::App(plat::Platform& platform)
    : platform_(platform),
      startup_(*this),
      SmallFont(gfx::GlyphFont::Load(plat::ResourcePath(kSmallFontPath, plat::ResourceKind::File), 8,
                                      gfx::FONT_BOLD)),
      PanelFont(gfx::GlyphFont::Load(plat::ResourcePath(kPanelFontPath, plat::ResourceKind::File), 16,
                                      gfx::FONT_SMOOTH)),
      Kit(platform.canvas, platform.input, platform.clock),
      Gui({platform.canvas, platform.input, platform.out, platform.dialogs, platform.clipboards,
           platform.args.empty() ? std::string() : platform.args[0]},
          PanelFont.get(), SmallFont.get(), SlotColors, Graph, Exprs),
      Graph(platform.canvas, PanelFont.get(), Gui.Mx, Gui.My),
      Exprs(platform.canvas, platform.clock, Graph, SlotColors, Gui.txtExpr, *Gui.txtError, tGui::Parameters()) {}

bool App::Frame() {
    plat::Input& input = platform_.input;
    gfx::Canvas& canvas = platform_.canvas;
    input.Poll();
    if (input.KeyHit(27)) return false;
    if (input.AppTerminate()) return false;

    // Counted in every frame, drawn or not; after a wait, with the paced frames that went by.
    plat::FramePacer* const afterWait = std::exchange(waited_, false) ? canvas.Pacer() : nullptr;
    const std::uint32_t now = platform_.clock.Millisecs();
    const std::uint32_t countAt = std::exchange(countNextAt_, std::nullopt).value_or(now);
    const int rate = Rate.FrameRate(afterWait ? CountFramesPassed(*afterWait, now) : countAt);
    // Only a pass without input can be a repeat, or make the next one: the others write nothing
    // down, so a drag or a moving slider pays nothing for it.
    const bool quiet = input.Quiet();
    if (quiet) CaptureState(before_);
    lastStill_ = quiet && still_.known && rate == still_.rate && before_ == still_.state &&
                 Kit.TipShown(now) == still_.tip;
    if (lastStill_ && !verifyStill_ && ShowStillPicture(afterWait)) return true;

    canvas.Cls();
    Graph.DrawGrid();
    Exprs.EvalDraw();
    Gui.Update();

    canvas.DrawText(plat::FormatInt(rate), 1, 1);
    if (Graph.MouseOver()) {
        // The read-out uses this frame's pointer and the view as this frame's navigation left it.
        canvas.DrawText("X:" + plat::FormatG9(plot::ReadoutX(Graph, Gui.Mx)), 1, 10);
        canvas.DrawText("Y:" + plat::FormatG9(plot::ReadoutY(Graph, Gui.My)), 1, 20);
    }
    if (afterWait) {
        // What ended the wait is shown at once; the frame after it waits for its place in the
        // schedule, as it would have after this frame's own turn.
        canvas.Flip(0);
        afterWait->Pace();
    } else {
        canvas.Flip(-1);
    }

    still_.known = false;
    if (quiet) {
        CaptureState(after_);
        still_.known = after_ == before_;
        std::swap(still_.state, after_);
    }
    still_.rate = rate;
    still_.tip = Kit.TipShown(Kit.Now());
    return true;
}

int App::Run() {
    while (Frame()) {
    }
    return 0;
}

}  // namespace app
