#pragma once
#include <cstdint>
#include <string>

#include "kit/Gadget.h"

namespace kit {

// A bar with a button holding an integer value from a minimum to a maximum in steps of an
// interval. Dragging the button puts it on the nearest step; a press on the bar beside it steps
// toward the pointer, again and again while held; Left and Right step while it has the focus
// (Up and Down for a vertical slider). Every change of value raises a change event.
class Slider : public Gadget {
public:
    // The thickness comes from the skin; `vertical` non-zero makes it run top (minimum) to bottom.
    static Slider* Create(int x, int y, int length, const std::string& name, int vertical);
    Slider(int x, int y, int length, int thickness, std::string name, bool vertical);
    void SetMin(int n);
    void SetMax(int n);
    void SetInterval(int n);
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    int GetInterval() const { return interval_; }
    int GetValue() const { return value_; }
    void SetValue(int v);  // put on the nearest step of the range; raises no event
    bool IsVertical() const { return vertical_; }

    void Draw(Painter& painter) override;
    void WriteState(StateKey& key) const override;
    void OnMouseDown(int button, int mx, int my) override;
    void OnMouseUp(int button, int mx, int my, bool over) override;
    void OnMouseDrag(int mx, int my) override;
    void OnMouseHeld(int mx, int my, std::uint32_t now) override;
    void OnKey(const KeyEvent& key) override;

    // How long a press on the bar waits before it repeats, and then between repeats.
    static constexpr std::uint32_t kRepeatDelayMs = 300;
    static constexpr std::uint32_t kRepeatIntervalMs = 50;

private:
    int Length() const;
    int ButtonLength() const;
    int Travel() const;                    // how far the button's leading edge can move
    int ButtonOffset() const;              // the leading edge, from the slider's start
    int Along(int mx, int my) const;       // a point's distance from the slider's start
    int Snap(long long value) const;       // the nearest step inside the range
    int ValueAtOffset(double offset) const;
    void ChangeTo(int value);              // sets and raises a change when it differs
    void Step(int direction);
    // -1 / +1 while the pointer is before / after the button, 0 on it.
    int SideOfButton(int along) const;

    int min_ = 0, max_ = 100, interval_ = 1, value_ = 0;
    bool vertical_ = false;
    bool dragging_ = false;
    int grabOffset_ = 0;
    int repeatDirection_ = 0;
    std::uint32_t nextRepeat_ = 0;
};

}  // namespace kit
