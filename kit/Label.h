#pragma once
#include <string>

#include "kit/Gadget.h"

namespace kit {

// One line of text; with a background in its gadget colour unless transparent.
class Label : public Gadget {
public:
    static Label* Create(int x, int y, int w, int h, const std::string& name, const std::string& text);
    Label(int x, int y, int w, int h, std::string name, std::string text);
    void SetText(const std::string& text) { text_ = text; }
    const std::string& GetText() const { return text_; }
    bool TakesFocus() const override { return false; }
    void Draw(Painter& painter) override;
    void WriteState(StateKey& key) const override;

private:
    std::string text_;
};

}  // namespace kit
