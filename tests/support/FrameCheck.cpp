#include "support/FrameCheck.h"

#include <cmath>
#include <optional>
#include <vector>

#include "app/App.h"
#include "kit/Context.h"
#include "support/Fakes.h"

namespace fake {

namespace {

// The error box is an ordinary text box: the user may focus it and type, and the text typed stays
// until the next frame's tracing empties the box. Every edit queues a key-hit event of the box
// for the next frame, so the queue tells whether this frame's refresh changed it. The events are
// taken and put back in their order, leaving the queue as it was.
bool ErrorBoxEditedThisFrame(const kit::TextBox* box) {
    std::vector<kit::Event> queued;
    while (std::optional<kit::Event> event = kit::GetEvent()) queued.push_back(*event);
    bool edited = false;
    for (const kit::Event& event : queued) {
        if (event.gadget == box && event.id == kit::EVENT_KEY_HIT) edited = true;
        kit::Current().Push(event);
    }
    return edited;
}

bool IsErrorBoxText(const std::string& text) {
    if (text.empty()) return true;
    return text.size() > 4 && text[0] == 'f' && text[1] >= '0' && text[1] <= '9' && text[2] == ':' &&
           text[3] == ' ';
}

}  // namespace

std::string FrameFault(const app::App& app, const Rig& rig) { return FrameFault(app, rig.canvas); }

std::string FrameFault(const app::App& app, const gfx::Canvas& canvas) {
    const gfx::DrawState& state = canvas.State();
    if (!(state.r == 255 && state.g == 255 && state.b == 255))
        return "drawing colour " + std::to_string(state.r) + "," + std::to_string(state.g) + "," +
               std::to_string(state.b) + " after the frame, not white";
    if (state.alpha != 1.0f) return "alpha " + std::to_string(state.alpha) + " after the frame, not 1";
    if (state.lineWidth != 1.0f) return "line width " + std::to_string(state.lineWidth) + " after the frame, not 1";

    const tGraph& graph = app.Graph;
    if (std::isnan(graph.Scale) || graph.Scale <= 0.0f) return "Scale is " + std::to_string(graph.Scale);
    if (!std::isfinite(graph.Offset[0]) || !std::isfinite(graph.Offset[1]))
        return "an offset is not finite: " + std::to_string(graph.Offset[0]) + "," + std::to_string(graph.Offset[1]);

    const tEval& exprs = app.Exprs;
    for (int i = 0; i < expr::kSlots; ++i) {
        if (exprs.Enable[i] != 0 && exprs.Enable[i] != 1) return "Enable[" + std::to_string(i) + "] not 0 or 1";
        if (exprs.Bold[i] != 0.0f && exprs.Bold[i] != 1.0f) return "Bold[" + std::to_string(i) + "] not 0 or 1";
    }
    if (app.Gui.CurPos < 0) return "negative kept cursor position";

    const std::string error = app.Gui.txtError->GetText();
    if (!IsErrorBoxText(error) && !ErrorBoxEditedThisFrame(app.Gui.txtError))
        return "error box holds \"" + error + "\"";
    return "";
}

std::string StillPictureCheck::After(const app::App& app, Rig& rig) {
    const RecordingCanvas& canvas = rig.canvas;
    const bool still = app.LastFrameStill();
    if (still && canvas.calls.empty())
        return "a still frame was not drawn: the application does not verify still frames";
    if (!still) {
        known_ = rig.input.Quiet() && !canvas.calls.empty();
        if (known_) shown_ = canvas.Fingerprint();
        return "";
    }
    if (!known_) return "a frame found still right after one that took input";
    if (canvas.Fingerprint() != shown_)
        return "a frame found still drew another picture than the one shown: the comparison of states misses "
               "something the picture is made from";
    return "";
}

}  // namespace fake
