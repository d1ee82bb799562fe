#pragma once
#include <string>

#include "kit/Gadget.h"

namespace kit {

// A container drawn with the skin's panel image; its children sit inside its border.
class Panel : public Gadget {
public:
    static Panel* Create(int x, int y, int w, int h, const std::string& name);
    Panel(int x, int y, int w, int h, std::string name);
    void AddChild(Gadget* child);
    // The kit draws no scroll bars: children outside the client area are clipped. The field
    // keeps the mode the program asks for (0: none).
    int Scrollbars = 0;
    int ClientX() const override;
    int ClientY() const override;
    bool TakesFocus() const override { return false; }
    void Draw(Painter& painter) override;
    void WriteState(StateKey& key) const override;
};

}  // namespace kit
