#include "kit/Panel.h"

#include "kit/Context.h"
#include "kit/Painter.h"

namespace kit {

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

void Panel::WriteState(StateKey& key) const {
    Gadget::WriteState(key);
    key.Add(Scrollbars);
}

}  // namespace kit
