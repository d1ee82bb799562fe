#include "FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/App.h"
#include "kit/Context.h"
#include "support/Fakes.h"

namespace fuzz {

std::string ByteStream::Bytes(std::size_t count) {
    std::string out;
    while (count-- > 0 && !Empty()) out += static_cast<char>(Byte());
    return out;
}

void Require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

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

void CheckFrame(const app::App& app, const fake::Rig& rig) {
    const gfx::DrawState& state = rig.canvas.State();
    Require(state.r == 255 && state.g == 255 && state.b == 255, "drawing colour not white after the frame");
    Require(state.alpha == 1.0f, "alpha not 1 after the frame");
    Require(state.lineWidth == 1.0f, "line width not 1 after the frame");

    const tGraph& graph = app.Graph;
    Require(!std::isnan(graph.Scale) && graph.Scale > 0.0f, "Scale is NaN, zero or negative");
    Require(std::isfinite(graph.Offset[0]) && std::isfinite(graph.Offset[1]), "an offset is not finite");

    const tEval& exprs = app.Exprs;
    for (int i = 0; i < expr::kSlots; ++i) {
        Require(exprs.Enable[i] == 0 || exprs.Enable[i] == 1, "Enable[" + std::to_string(i) + "] not 0 or 1");
        Require(exprs.Bold[i] == 0.0f || exprs.Bold[i] == 1.0f, "Bold[" + std::to_string(i) + "] not 0 or 1");
    }
    Require(app.Gui.CurPos >= 0, "negative kept cursor position");
    const std::string error = app.Gui.txtError->GetText();
    Require(IsErrorBoxText(error) || ErrorBoxEditedThisFrame(app.Gui.txtError),
            "error box holds \"" + error + "\"");
}

}  // namespace fuzz
