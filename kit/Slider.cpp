// The slider: a value on a range of steps, moved by dragging its button, by pressing the bar
// beside it (repeating while held) and by the arrow keys while it has the focus.
#include "kit/Slider.h"

#include <algorithm>
#include <cmath>

#include "kit/Context.h"
#include "kit/Painter.h"
#include "platform/Keys.h"

namespace kit {

namespace {

// Tick marks are the tint darkened to this shade.
constexpr int kTickShade = 150;
// A slider made without a context has no skin to ask for its button's size.
constexpr int kDefaultButtonLength = 9;

}  // namespace

Slider* Slider::Create(int x, int y, int length, const std::string& name, int vertical) {
    Context& kit = Current();
    return kit.Adopt(std::make_unique<Slider>(x, y, length, kit.GetSkin().sliderHeight, name, vertical != 0));
}

Slider::Slider(int x, int y, int length, int thickness, std::string name, bool vertical)
    : Gadget(x, y, vertical ? thickness : length, vertical ? length : thickness, std::move(name)),
      vertical_(vertical) {}

// ---------------- value ----------------

void Slider::SetMin(int n) {
    min_ = n;
    value_ = Snap(value_);
}

void Slider::SetMax(int n) {
    max_ = n;
    value_ = Snap(value_);
}

void Slider::SetInterval(int n) {
    // A step of nothing (or backwards) would never move; the smallest real step is taken.
    interval_ = std::max(1, n);
    value_ = Snap(value_);
}

void Slider::SetValue(int v) { value_ = Snap(v); }

int Slider::Snap(long long value) const {
    const long long lo = min_;
    const long long hi = std::max(min_, max_);
    if (value <= lo) return min_;
    if (value >= hi) return static_cast<int>(hi);
    const long long steps = std::llround(static_cast<double>(value - lo) / interval_);
    // The maximum is a stop of its own even when the steps do not land on it.
    return static_cast<int>(std::min(hi, lo + steps * interval_));
}

void Slider::ChangeTo(int value) {
    if (value == value_) return;
    value_ = value;
    Raise(EVENT_CHANGE, value_);
}

void Slider::Step(int direction) {
    const long long lo = min_;
    const long long hi = std::max(min_, max_);
    const long long steps = (static_cast<long long>(value_) - lo) / interval_;
    const bool onStep = lo + steps * interval_ == value_;
    // From a value between two steps (the maximum), a step down lands on the step below it.
    long long next = direction > 0 ? lo + (steps + 1) * interval_ : lo + (onStep ? steps - 1 : steps) * interval_;
    next = std::clamp(next, lo, hi);
    ChangeTo(static_cast<int>(next));
}

// ---------------- geometry ----------------

int Slider::Length() const { return vertical_ ? Height() : Width(); }

int Slider::ButtonLength() const {
    const int skinned = Owner() ? Owner()->GetSkin().sliderButtonWidth : kDefaultButtonLength;
    return std::max(1, std::min(skinned, Length()));
}

int Slider::Travel() const { return std::max(0, Length() - ButtonLength()); }

int Slider::ButtonOffset() const {
    const long long range = static_cast<long long>(std::max(min_, max_)) - min_;
    if (range <= 0) return 0;
    const double fraction = static_cast<double>(static_cast<long long>(value_) - min_) / static_cast<double>(range);
    return static_cast<int>(std::lround(fraction * Travel()));
}

int Slider::Along(int mx, int my) const { return vertical_ ? my - ScreenY() : mx - ScreenX(); }

int Slider::ValueAtOffset(double offset) const {
    const long long range = static_cast<long long>(std::max(min_, max_)) - min_;
    if (range <= 0 || Travel() == 0) return min_;
    const double fraction = std::clamp(offset / Travel(), 0.0, 1.0);
    return Snap(min_ + std::llround(fraction * static_cast<double>(range)));
}

int Slider::SideOfButton(int along) const {
    const int offset = ButtonOffset();
    if (along < offset) return -1;
    if (along >= offset + ButtonLength()) return 1;
    return 0;
}

// ---------------- input ----------------

void Slider::OnMouseDown(int button, int mx, int my) {
    if (button != 1) return;
    const int along = Along(mx, my);
    const int side = SideOfButton(along);
    if (side == 0) {
        dragging_ = true;
        grabOffset_ = along - ButtonOffset();
        return;
    }
    Step(side);
    repeatDirection_ = side;
    nextRepeat_ = (Owner() ? Owner()->Now() : 0) + kRepeatDelayMs;
}

void Slider::OnMouseDrag(int mx, int my) {
    if (dragging_) ChangeTo(ValueAtOffset(Along(mx, my) - grabOffset_));
}

void Slider::OnMouseHeld(int mx, int my, std::uint32_t now) {
    if (repeatDirection_ == 0 || static_cast<std::int32_t>(now - nextRepeat_) < 0) return;
    // The repeat stops once the button has reached the pointer.
    if (SideOfButton(Along(mx, my)) != repeatDirection_) return;
    Step(repeatDirection_);
    nextRepeat_ = now + kRepeatIntervalMs;
}

void Slider::OnMouseUp(int button, int, int, bool) {
    if (button != 1) return;
    dragging_ = false;
    repeatDirection_ = 0;
}

void Slider::OnKey(const KeyEvent& key) {
    if (key.kind != KeyEvent::Press || key.mods.alt) return;
    const int back = vertical_ ? plat::vk::Up : plat::vk::Left;
    const int forward = vertical_ ? plat::vk::Down : plat::vk::Right;
    if (key.vk == back) Step(-1);
    else if (key.vk == forward) Step(1);
}

// ---------------- drawing ----------------

void Slider::Draw(Painter& painter) {
    const Skin& skin = painter.GetSkin();
    const gfx::Rect b = Bounds();
    const int thickness = vertical_ ? b.w : b.h;
    const int tick = std::max(0, std::min(skin.sliderTickLength, thickness - 3));
    // Bar and button share the part above the tick marks, with a free line between.
    const int track = thickness - tick - (tick > 0 ? 1 : 0);
    const int barThickness = std::max(1, std::min(skin.sliderBarHeight, track));
    auto place = [&](int along, int across, int length, int width) {
        return vertical_ ? gfx::Rect{b.x + across, b.y + along, width, length}
                         : gfx::Rect{b.x + along, b.y + across, length, width};
    };

    painter.DrawPart(skin.sliderBar, place(0, (track - barThickness) / 2, Length(), barThickness), GadgetColor());

    if (tick > 0) {
        // One mark per step at the button's centre for that step. Marks closer than a pixel
        // merge into runs, so a thousand steps on a short bar cost a handful of rectangles.
        const Color tickColor = Shade(GadgetColor(), kTickShade);
        const int centre = ButtonLength() / 2;
        const long long range = static_cast<long long>(std::max(min_, max_)) - min_;
        const long long steps = range / interval_;
        const int travel = Travel();
        auto mark = [&](int from, int to) { painter.Fill(place(centre + from, thickness - tick, to - from + 1, tick), tickColor); };
        if (range <= 0 || travel == 0) {
            mark(0, 0);
        } else if (steps >= travel) {
            mark(0, travel);
        } else {
            int runStart = 0, runEnd = 0;
            for (long long k = 1; k <= steps + 1; ++k) {
                const long long value = std::min(range, k * interval_);
                const int at = static_cast<int>(std::lround(static_cast<double>(value) / range * travel));
                if (at <= runEnd + 1) {
                    runEnd = std::max(runEnd, at);
                } else {
                    mark(runStart, runEnd);
                    runStart = runEnd = at;
                }
            }
            mark(runStart, runEnd);
        }
    }

    painter.DrawPart(skin.sliderButton, place(ButtonOffset(), 0, ButtonLength(), track), GadgetColor());
}

void Slider::WriteState(StateKey& key) const {
    Gadget::WriteState(key);
    for (int v : {min_, max_, interval_, value_, grabOffset_, repeatDirection_}) key.Add(v);
    key.Add(vertical_);
    key.Add(dragging_);
    key.Add(nextRepeat_);
}

}  // namespace kit
