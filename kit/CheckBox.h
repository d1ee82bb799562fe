#pragma once
#include <string>

#include "kit/Gadget.h"

namespace kit {

// A box, ticked or not, followed by an optional label. A left press anywhere on it takes the
// focus; the release over it toggles it and raises a change with the new value.
class CheckBox : public Gadget {
public:
    static CheckBox* Create(int x, int y, int w, int h, const std::string& name, const std::string& label);
    CheckBox(int x, int y, int w, int h, std::string name, std::string label);
    int GetValue() const { return value_; }
    void SetValue(int v) { value_ = v ? 1 : 0; }  // raises no event
    const std::string& GetLabel() const { return label_; }
    void Draw(Painter& painter) override;
    void WriteState(StateKey& key) const override;
    void OnMouseDown(int button, int mx, int my) override;
    void OnMouseUp(int button, int mx, int my, bool over) override;

private:
    std::string label_;
    int value_ = 0;
    bool pressed_ = false;
};

}  // namespace kit
