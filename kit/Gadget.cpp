/*
 * Implements the widget base's geometry, focus, tree links and event raising on top of the owning
 * Context. Screen positions come from walking up the parent chain and adding each parent's client
 * offset. Focus changes and raised events both go through the owner, so a gadget with no owner
 * neither takes focus nor queues events. AttachChild keeps the tree free of loops and takes the
 * child out of the context's top-level list.
 */
#include "kit/Gadget.h"

#include <algorithm>

#include "kit/Context.h"

namespace kit {

// Negative sizes are clamped to 0, so every later width and height sum starts from a non-negative
// size.
Gadget::Gadget(int x, int y, int w, int h, std::string name)
    : x_(x), y_(y), w_(std::max(0, w)), h_(std::max(0, h)), name_(std::move(name)) {}

// Recursive: a parent at x 10 with a client offset of 4 puts a child at x 5 on screen at 19.
int Gadget::ScreenX() const { return parent_ ? parent_->ScreenX() + parent_->ClientX() + x_ : x_; }
int Gadget::ScreenY() const { return parent_ ? parent_->ScreenY() + parent_->ClientY() + y_ : y_; }

gfx::Rect Gadget::ClientArea() const {
    const int cx = ClientX(), cy = ClientY();
    // The offset is taken off both sides: a width of 20 with an offset of 4 leaves 12, never below
    // 0.
    return {ScreenX() + cx, ScreenY() + cy, std::max(0, w_ - 2 * cx), std::max(0, h_ - 2 * cy)};
}

void Gadget::SetFocus() {
    if (owner_) owner_->Focus(this);
}

bool Gadget::HasFocus() const { return owner_ && owner_->Focused() == this; }

bool Gadget::AttachChild(Gadget* child) {
    if (!child || child->parent_ || child->owner_ != owner_) return false;
    // Walks from this gadget up to the root; meeting the child there (this gadget included) means
    // the link would close a loop.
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

void Gadget::WriteState(StateKey& key) const {
    for (int v : {x_, y_, w_, h_, gadgetColor_.r, gadgetColor_.g, gadgetColor_.b, textColor_.r, textColor_.g,
                  textColor_.b, focusColor_.r, focusColor_.g, focusColor_.b, tipDelayMs_})
        key.Add(v);
    key.Add(name_);
    key.Add(static_cast<const void*>(parent_));
    key.Add(static_cast<int>(children_.size()));
    for (const Gadget* child : children_) key.Add(static_cast<const void*>(child));
    key.Add(transparent_);
    key.Add(tip_);
}

void Gadget::Raise(int id, int data) {
    // The event carries where the pointer is now, not where the gadget sits.
    if (owner_) owner_->Push({this, id, owner_->PointerX(), owner_->PointerY(), data});
}

}  // namespace kit
