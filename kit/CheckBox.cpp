/*
 * A check box that draws a square box on the left of its bounds, followed by an optional label.
 * OnMouseDown and OnMouseUp toggle value_ only when a left press begins on the widget and is
 * released over it. WriteState adds the widget's fields to the state key.
 */
#include "kit/CheckBox.h"

#include <algorithm>

#include "kit/Context.h"
#include "kit/Painter.h"

namespace kit {

CheckBox* CheckBox::Create(int x, int y, int w, int h, const std::string& name, const std::string& label) {
    return Current().Adopt(std::make_unique<CheckBox>(x, y, w, h, name, label));
}

CheckBox::CheckBox(int x, int y, int w, int h, std::string name, std::string label)
    : Gadget(x, y, w, h, std::move(name)), label_(std::move(label)) {}

void CheckBox::Draw(Painter& painter) {
    const Skin& skin = painter.GetSkin();
    const gfx::Rect b = Bounds();
    // The box is a square as large as the smaller side of the bounds, centred vertically; bounds
    // 100 by 20 give a 20-pixel box at the top left.
    const int side = std::min(b.w, b.h);
    const gfx::Rect box{b.x, b.y + (b.h - side) / 2, side, side};
    const SkinPart& part = value_ ? skin.checkBoxTicked : skin.checkBox;
    painter.DrawPart(part, box, GadgetColor());
    if (value_ && !part.HasImage()) {
        // The plain look marks a ticked box with a dark square inside it.
        const int inset = std::max(2, side / 4);
        painter.Fill({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, {40, 40, 40});
    }
    if (!label_.empty()) {
        const float top = CentredTextTop(b.y, b.h, painter.Measure().Height());
        // The label starts checkGap pixels after the box's right edge.
        painter.Text(label_, static_cast<float>(box.x + side + skin.checkGap), top, TextColor());
    }
}

void CheckBox::OnMouseDown(int button, int, int) {
    if (button == 1) pressed_ = true;
}

void CheckBox::OnMouseUp(int button, int, int, bool over) {
    if (button != 1) return;
    const bool toggles = pressed_ && over;
    // Any left release ends the press, so a later release with no new press cannot toggle.
    pressed_ = false;
    if (!toggles) return;
    value_ = value_ ? 0 : 1;
    Raise(EVENT_CHANGE, value_);
}

void CheckBox::WriteState(StateKey& key) const {
    // The base gadget's state comes first, and then label_, value_ and pressed_.
    Gadget::WriteState(key);
    key.Add(label_);
    key.Add(value_);
    key.Add(pressed_);
}

}  // namespace kit
