#include "kit/Label.h"

#include "kit/Context.h"
#include "kit/Painter.h"

namespace kit {

Label* Label::Create(int x, int y, int w, int h, const std::string& name, const std::string& text) {
    return Current().Adopt(std::make_unique<Label>(x, y, w, h, name, text));
}

Label::Label(int x, int y, int w, int h, std::string name, std::string text)
    : Gadget(x, y, w, h, std::move(name)), text_(std::move(text)) {}

void Label::Draw(Painter& painter) {
    const gfx::Rect b = Bounds();
    if (!Transparent()) painter.Fill(b, GadgetColor());
    // The text is not cut to the label's own box: a label sized smaller than its font (the
    // program's are) still shows whole letters.
    painter.Text(text_, static_cast<float>(b.x), CentredTextTop(b.y, b.h, painter.Measure().Height()), TextColor());
}

void Label::WriteState(StateKey& key) const {
    Gadget::WriteState(key);
    key.Add(text_);
}

}  // namespace kit
