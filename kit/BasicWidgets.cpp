// The widgets that edit no text: the panel that holds the others, the label and the check box.
#include <cmath>

#include "kit/Context.h"
#include "kit/Painter.h"
#include "kit/Widgets.h"

namespace kit {

namespace {

// The top of a line of text centred in a box of height `h` starting at `y`; the text may be
// taller than the box, and then it reaches out of it evenly above and below.
float CentredTextTop(int y, int h, int textHeight) {
    return static_cast<float>(y) + std::floor((h - textHeight) / 2.0f);
}

}  // namespace

// ---------------- Panel ----------------

Panel* Panel::Create(int x, int y, int w, int h, const std::string& name) {
    return Current().Adopt(std::make_unique<Panel>(x, y, w, h, name));
}

Panel::Panel(int x, int y, int w, int h, std::string name) : Gadget(x, y, w, h, std::move(name)) {}

void Panel::AddChild(Gadget* child) { AttachChild(child); }

// The client area starts inside the border the skin draws, so children never cover it.
int Panel::ClientX() const { return Owner() ? Owner()->GetSkin().panel.border : 0; }
int Panel::ClientY() const { return Owner() ? Owner()->GetSkin().panel.border : 0; }

void Panel::Draw(Painter& painter) {
    if (Transparent()) return;
    painter.DrawPart(painter.GetSkin().panel, Bounds(), GadgetColor());
}

// ---------------- Label ----------------

Label* Label::Create(int x, int y, int w, int h, const std::string& name, const std::string& text) {
    return Current().Adopt(std::make_unique<Label>(x, y, w, h, name, text));
}

Label::Label(int x, int y, int w, int h, std::string name, std::string text)
    : Gadget(x, y, w, h, std::move(name)), text_(std::move(text)) {}

void Label::Draw(Painter& painter) {
    const plat::Rect b = Bounds();
    if (!Transparent()) painter.Fill(b, GadgetColor());
    // The text is not cut to the label's own box: a label sized smaller than its font (the
    // program's are) still shows whole letters.
    painter.Text(text_, static_cast<float>(b.x), CentredTextTop(b.y, b.h, painter.Measure().Height()), TextColor());
}

// ---------------- CheckBox ----------------

CheckBox* CheckBox::Create(int x, int y, int w, int h, const std::string& name, const std::string& label) {
    return Current().Adopt(std::make_unique<CheckBox>(x, y, w, h, name, label));
}

CheckBox::CheckBox(int x, int y, int w, int h, std::string name, std::string label)
    : Gadget(x, y, w, h, std::move(name)), label_(std::move(label)) {}

void CheckBox::Draw(Painter& painter) {
    const Skin& skin = painter.GetSkin();
    const plat::Rect b = Bounds();
    const int side = std::min(b.w, b.h);
    const plat::Rect box{b.x, b.y + (b.h - side) / 2, side, side};
    const SkinPart& part = value_ ? skin.checkBoxTicked : skin.checkBox;
    painter.DrawPart(part, box, GadgetColor());
    if (value_ && !part.HasImage()) {
        // The plain look marks a ticked box with a dark square inside it.
        const int inset = std::max(2, side / 4);
        painter.Fill({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, {40, 40, 40});
    }
    if (!label_.empty()) {
        const float top = CentredTextTop(b.y, b.h, painter.Measure().Height());
        painter.Text(label_, static_cast<float>(box.x + side + skin.checkGap), top, TextColor());
    }
}

void CheckBox::OnMouseDown(int button, int, int) {
    if (button == 1) pressed_ = true;
}

void CheckBox::OnMouseUp(int button, int, int, bool over) {
    if (button != 1) return;
    const bool toggles = pressed_ && over;
    pressed_ = false;
    if (!toggles) return;
    value_ = value_ ? 0 : 1;
    Raise(EVENT_CHANGE, value_);
}

}  // namespace kit
