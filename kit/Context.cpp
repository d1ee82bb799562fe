#include "kit/Context.h"

#include <algorithm>
#include <stdexcept>

#include "kit/Painter.h"

namespace kit {

namespace {
// The context made last and still alive: the one the kit-wide functions and Create act on.
Context* gCurrent = nullptr;
}  // namespace

// ---------------- the context ----------------

Context::Context(gfx::Canvas& canvas, plat::Input& input, plat::Clock& clock)
    : canvas_(canvas),
      input_(input),
      clock_(clock),
      resW_(canvas.Width() > 0 ? canvas.Width() : 1),
      resH_(canvas.Height() > 0 ? canvas.Height() : 1),
      skin_(Skin::Plain()) {
    gCurrent = this;
}

Context::~Context() {
    if (gCurrent == this) gCurrent = nullptr;
}

Context* Context::CurrentOrNull() { return gCurrent; }

void Context::SetResolution(int width, int height) {
    // A zero or negative size would divide by zero when the pointer is mapped; keep the old one.
    if (width <= 0 || height <= 0) return;
    resW_ = width;
    resH_ = height;
}

void Context::LoadTheme(const std::string& folder) {
    skin_ = useEmbedded_ ? Skin::Plain() : Skin::Load(folder);
}

TextMeasure Context::Measure() const { return TextMeasure(defaultFont_, PixelsPerUnitX(), PixelsPerUnitY()); }

float Context::PixelsPerUnitX() const { return static_cast<float>(canvas_.Width()) / resW_; }
float Context::PixelsPerUnitY() const { return static_cast<float>(canvas_.Height()) / resH_; }

void Context::AddGadget(Gadget* gadget) {
    if (!gadget || gadget->owner_ != this || gadget->parent_) return;
    if (std::find(gadgets_.begin(), gadgets_.end(), gadget) != gadgets_.end()) return;
    gadgets_.push_back(gadget);
}

// ---------------- focus ----------------

void Context::Focus(Gadget* gadget) {
    if (gadget == focused_) return;
    if (gadget && (gadget->owner_ != this || !gadget->TakesFocus())) return;
    Gadget* old = focused_;
    if (old) {
        // The old widget no longer counts as focused while it handles the loss, so a change it
        // raises sees the kit as it will be.
        focused_ = nullptr;
        Push({old, EVENT_LOST_FOCUS, pointerX_, pointerY_, 0});
        old->OnLostFocus();
    }
    focused_ = gadget;
    if (gadget) {
        Push({gadget, EVENT_GAIN_FOCUS, pointerX_, pointerY_, 0});
        gadget->OnGainFocus();
    }
}

std::vector<Gadget*> Context::FocusOrder() const {
    std::vector<Gadget*> order;
    std::vector<Gadget*> stack(gadgets_.rbegin(), gadgets_.rend());
    while (!stack.empty()) {
        Gadget* g = stack.back();
        stack.pop_back();
        if (g->TakesFocus()) order.push_back(g);
        const auto& kids = g->Children();
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return order;
}

void Context::MoveFocus(int direction) {
    if (!focused_ || direction == 0) return;
    const std::vector<Gadget*> order = FocusOrder();
    const auto at = std::find(order.begin(), order.end(), focused_);
    // A focused widget outside the tree has no place in the order to move from.
    if (at == order.end()) return;
    const long n = static_cast<long>(order.size());
    const long here = at - order.begin();
    const long next = ((here + (direction > 0 ? 1 : -1)) % n + n) % n;
    Focus(order[static_cast<size_t>(next)]);
}

// ---------------- events ----------------

std::optional<Event> Context::GetEvent() {
    if (events_.empty()) return std::nullopt;
    Event e = events_.front();
    events_.pop_front();
    return e;
}

}  // namespace kit
