#include "kit/Context.h"

#include <algorithm>
#include <stdexcept>

#include "kit/Painter.h"

namespace kit {

namespace {
Context* gCurrent = nullptr;
}  // namespace

// ---------------- the context ----------------

Context::Context(plat::Canvas& canvas, plat::Input& input, plat::Clock& clock)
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

// ---------------- the kit-wide functions ----------------

Context& Current() {
    if (!gCurrent) throw std::logic_error("kit: no Context exists; create one before using the kit");
    return *gCurrent;
}

void SetResolution(int width, int height) { Current().SetResolution(width, height); }
void SetUseEmbedded(int flag) { Current().SetUseEmbedded(flag); }
void LoadTheme(const std::string& folder) { Current().LoadTheme(folder); }
void SetDrawMouse(int flag) { Current().SetDrawMouse(flag); }
void SetDefaultFont(const plat::GlyphFont* font) { Current().SetDefaultFont(font); }
void SetTipFont(const plat::GlyphFont* font) { Current().SetTipFont(font); }
void AddGadget(Gadget* gadget) { Current().AddGadget(gadget); }
std::optional<Event> GetEvent() { return Current().GetEvent(); }
void Refresh() { Current().Refresh(); }
Gadget* ActiveGadget() { return Current().Focused(); }

// ---------------- the widget base ----------------

Gadget::Gadget(int x, int y, int w, int h, std::string name)
    : x_(x), y_(y), w_(std::max(0, w)), h_(std::max(0, h)), name_(std::move(name)) {}

int Gadget::ScreenX() const { return parent_ ? parent_->ScreenX() + parent_->ClientX() + x_ : x_; }
int Gadget::ScreenY() const { return parent_ ? parent_->ScreenY() + parent_->ClientY() + y_ : y_; }

plat::Rect Gadget::ClientArea() const {
    const int cx = ClientX(), cy = ClientY();
    return {ScreenX() + cx, ScreenY() + cy, std::max(0, w_ - 2 * cx), std::max(0, h_ - 2 * cy)};
}

void Gadget::SetFocus() {
    if (owner_) owner_->Focus(this);
}

bool Gadget::HasFocus() const { return owner_ && owner_->Focused() == this; }

bool Gadget::AttachChild(Gadget* child) {
    if (!child || child->parent_ || child->owner_ != owner_) return false;
    for (const Gadget* g = this; g; g = g->parent_)
        if (g == child) return false;
    if (owner_) {
        // A top-level gadget that becomes a child is drawn by its new parent only.
        auto& top = owner_->gadgets_;
        top.erase(std::remove(top.begin(), top.end(), child), top.end());
    }
    child->parent_ = this;
    children_.push_back(child);
    return true;
}

void Gadget::Raise(int id, int data) {
    if (owner_) owner_->Push({this, id, owner_->PointerX(), owner_->PointerY(), data});
}

}  // namespace kit
