// What a frame is made from, written down for App::Frame's comparison.
#include "app/App.h"

namespace app {

void App::CaptureState(kit::StateKey& key) const {
    key.Clear();
    for (int i = 0; i < expr::kSlots; ++i) {
        key.Add(Exprs.Expr[i].Stamp());
        key.Add(Exprs.Enable[i]);
        key.Add(Exprs.Bold[i]);
    }
    // A frame whose tracing stopped before the curves were finished leaves the rest to the
    // next one: it is never a still frame.
    key.Add(static_cast<std::uint64_t>(Exprs.PassesCut()));
    for (const double* p : tGui::Parameters()) key.Add(*p);
    for (const std::vector<int>& rgb : SlotColors)
        for (int c : rgb) key.Add(c);

    for (float v : {Graph.Scale, Graph.Offset[0], Graph.Offset[1], Graph.PWtoScale, Graph.PWHalf, Graph.PHHalf})
        key.Add(v);

    for (int v : {Gui.mHit1, Gui.mDown1, Gui.PrevmDown1, Gui.Dragging, Gui.Mx, Gui.My, Gui.OMx, Gui.OMy, Gui.CurPos})
        key.Add(v);

    Kit.WriteState(key);

    const gfx::DrawState& s = platform_.canvas.State();
    for (int v : {s.r, s.g, s.b, s.clsR, s.clsG, s.clsB, s.viewport.x, s.viewport.y, s.viewport.w,
                  s.viewport.h, s.clip.x, s.clip.y, s.clip.w, s.clip.h})
        key.Add(v);
    for (float v : {s.alpha, s.lineWidth}) key.Add(v);
    key.Add(static_cast<const void*>(s.font));
}

}  // namespace app
