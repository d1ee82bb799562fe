// The kit's frame: Refresh and the steps it runs. Input is turned into widget calls and events
// before anything is drawn, so a frame shows the effect of its own input.
#include "kit/Context.h"

#include <algorithm>
#include <cmath>

#include "kit/Painter.h"
#include "platform/Keys.h"
#include "platform/Utf8.h"

namespace kit {

namespace {

// Tips are drawn on a pale yellow ground, whatever widget they belong to.
constexpr Color kTipGround{255, 255, 225};
constexpr Color kTipText{0, 0, 0};
// Where a tip goes relative to the pointer: below the system pointer's arrow.
constexpr int kTipBelowPointer = 20;
// The pointer's plain look when the skin has no pointer image.
constexpr int kPlainPointerSize = 7;

// Keys that also type a character: their character arrives as typed text right after the
// press, and only that text counts as the key having been applied.
bool TypesCharacter(int vk) {
    using namespace plat::vk;
    return vk == Space || (vk >= Key0 && vk <= Key9) || (vk >= KeyA && vk <= KeyZ) ||
           (vk >= Numpad0 && vk <= Divide) || (vk >= Semicolon && vk <= Grave) ||
           (vk >= LBracket && vk <= 223) || vk == 226;
}

// The key code reported for a typed character whose key press was not seen: its upper-case
// ASCII code, as the key that types it would report, or the character itself beyond ASCII.
int KeyCodeOfCharacter(char32_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 'A');
    return static_cast<int>(c);
}

bool IsControlCharacter(char32_t c) { return c < 32 || (c >= 127 && c < 160); }

int FloorDiv(double value) { return static_cast<int>(std::floor(value)); }

}  // namespace

void Context::Refresh() {
    // 1. Events the application did not take this frame are dropped.
    events_.clear();

    // 2. The application's drawing state, to be given back untouched at the end. The line
    //    width is kept as a whole number, as the drawing layer's state stack keeps it.
    gfx::DrawState saved = canvas_.State();
    const int savedLineWidth = static_cast<int>(saved.lineWidth);

    // 3. The kit's own state.
    canvas_.SetImageFont(defaultFont_);

    // 4. Input, then drawing.
    now_ = clock_.Millisecs();
    ReadPointer();
    TrackHover();
    FeedMouse();
    FeedKeyboard();
    Painter painter(canvas_, skin_, PixelsPerUnitX(), PixelsPerUnitY());
    painter.SetFont(defaultFont_);
    DrawAll(painter);
    if (drawMouse_) DrawPointer(painter);

    // 5. The tooltip timer.
    RunTooltip(painter);

    // 6. Back to the application's state.
    saved.lineWidth = static_cast<float>(savedLineWidth);
    canvas_.RestoreState(saved);
}

void Context::ReadPointer() {
    lastPointerX_ = pointerX_;
    lastPointerY_ = pointerY_;
    pointerX_ = FloorDiv(static_cast<double>(input_.MouseX()) * resW_ / std::max(1, canvas_.Width()));
    pointerY_ = FloorDiv(static_cast<double>(input_.MouseY()) * resH_ / std::max(1, canvas_.Height()));
    // The wheel is read as an absolute position, so the application's own wheel-change query
    // keeps every notch.
    const int z = input_.MouseZ();
    wheelDelta_ = wheelRead_ ? z - wheelPosition_ : 0;
    wheelPosition_ = z;
    wheelRead_ = true;
}

Gadget* Context::HitIn(Gadget& gadget, const gfx::Rect& clip, int x, int y) const {
    if (!Contains(Intersect(clip, gadget.Bounds()), x, y)) return nullptr;
    const gfx::Rect inner = Intersect(clip, gadget.ClientArea());
    const auto& kids = gadget.Children();
    // The last child added is drawn last, so it is the one on top.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Gadget* hit = HitIn(**it, inner, x, y)) return hit;
    return &gadget;
}

Gadget* Context::GadgetAt(int x, int y) const {
    const gfx::Rect screen{0, 0, resW_, resH_};
    for (auto it = gadgets_.rbegin(); it != gadgets_.rend(); ++it)
        if (Gadget* hit = HitIn(**it, screen, x, y)) return hit;
    return nullptr;
}

void Context::TrackHover() {
    Gadget* under = GadgetAt(pointerX_, pointerY_);
    if (under == hovered_) return;
    if (hovered_) Push({hovered_, EVENT_MOUSE_EXIT, pointerX_, pointerY_, 0});
    hovered_ = under;
    if (hovered_) Push({hovered_, EVENT_MOUSE_ENTER, pointerX_, pointerY_, 0});
}

void Context::FeedMouse() {
    const bool moved = pointerX_ != lastPointerX_ || pointerY_ != lastPointerY_;
    for (int button = 1; button <= kButtons; ++button) {
        const bool down = input_.MouseDown(button);
        if (down && !wasDown_[button]) {
            Gadget* target = hovered_;
            // A left press decides the focus: the widget under it takes it, and a press on
            // anything that cannot take it (a label, the panel, outside the kit) drops it.
            if (button == 1) Focus(target && target->TakesFocus() ? target : nullptr);
            captured_[button] = target;
            if (target) target->OnMouseDown(button, pointerX_, pointerY_);
        } else if (down && captured_[button]) {
            if (moved) captured_[button]->OnMouseDrag(pointerX_, pointerY_);
            captured_[button]->OnMouseHeld(pointerX_, pointerY_, now_);
        } else if (!down && wasDown_[button]) {
            Gadget* target = captured_[button];
            captured_[button] = nullptr;
            if (target) target->OnMouseUp(button, pointerX_, pointerY_, hovered_ == target);
        }
        wasDown_[button] = down;
    }
}

void Context::FeedKeyboard() {
    for (const plat::KeyStroke& stroke : input_.TakeKeyStrokes()) {
        const Modifiers mods{stroke.shift, stroke.control, stroke.alt};
        if (stroke.kind == plat::KeyStroke::Press) {
            if (stroke.vk == plat::vk::Tab && !mods.alt) {
                pendingCharacterKey_ = 0;
                MoveFocus(mods.shift ? -1 : 1);
                continue;
            }
            KeyEvent key;
            key.kind = KeyEvent::Press;
            key.vk = stroke.vk;
            key.repeat = stroke.repeat;
            key.typesCharacter = TypesCharacter(stroke.vk);
            key.mods = mods;
            pendingCharacterKey_ = key.typesCharacter ? stroke.vk : 0;
            Deliver(key);
            continue;
        }
        for (char32_t c : plat::utf8::Decode(stroke.text)) {
            if (IsControlCharacter(c)) continue;
            KeyEvent key;
            key.kind = KeyEvent::Char;
            key.ch = c;
            key.vk = pendingCharacterKey_ ? pendingCharacterKey_ : KeyCodeOfCharacter(c);
            key.mods = mods;
            // One key press types one character; any further characters of the same text
            // (an input method's word) report their own codes.
            pendingCharacterKey_ = 0;
            Deliver(key);
        }
    }
}

void Context::Deliver(const KeyEvent& key) {
    if (focused_) focused_->OnKey(key);
}

void Context::DrawAll(Painter& painter) {
    painter.PushClip({0, 0, resW_, resH_});
    for (Gadget* gadget : gadgets_) DrawTree(painter, *gadget);
    painter.PopClip();
}

void Context::DrawTree(Painter& painter, Gadget& gadget) {
    gadget.Draw(painter);
    if (&gadget == focused_) {
        // Around the widget rather than on it, so the outline never hides the widget's own rim.
        const gfx::Rect b = gadget.Bounds();
        painter.Outline({b.x - 1, b.y - 1, b.w + 2, b.h + 2}, gadget.FocusColor());
    }
    if (gadget.Children().empty()) return;
    painter.PushClip(gadget.ClientArea());
    for (Gadget* child : gadget.Children()) DrawTree(painter, *child);
    painter.PopClip();
}

void Context::RunTooltip(Painter& painter) {
    if (hovered_ != tipGadget_) {
        // A widget has just come under the pointer: its tip waits for its delay from now on.
        tipGadget_ = hovered_;
        if (tipGadget_) tipDue_ = now_ + static_cast<std::uint32_t>(std::max(0, tipGadget_->TipDelay()));
        return;
    }
    if (!tipGadget_ || tipGadget_->GetTip().empty()) return;
    // Compared as a signed difference so the clock's wrap-around does not hide a tip.
    if (static_cast<std::int32_t>(now_ - tipDue_) < 0) return;
    DrawTip(painter, tipGadget_->GetTip());
}

void Context::DrawTip(Painter& painter, const std::string& text) {
    painter.ResetClip();
    painter.SetFont(tipFont_);
    const TextMeasure measure = painter.Measure();
    const int pad = skin_.tip.border + skin_.tipPadding;
    const int w = static_cast<int>(std::ceil(measure.Width(text))) + 2 * pad;
    const int h = measure.Height() + 2 * pad;
    // Below the pointer; above it when there is no room below; never past the right edge.
    int x = std::min(pointerX_, resW_ - w);
    int y = pointerY_ + kTipBelowPointer;
    if (y + h > resH_) y = pointerY_ - h - 2;
    x = std::max(0, x);
    y = std::max(0, y);
    painter.DrawPart(skin_.tip, {x, y, w, h}, kTipGround);
    painter.Text(text, static_cast<float>(x + pad), static_cast<float>(y + pad), kTipText);
    painter.SetFont(defaultFont_);
}

void Context::DrawPointer(Painter& painter) {
    painter.ResetClip();
    const SkinPart& part = skin_.pointer;
    if (part.HasImage()) {
        const int w = std::max(1, static_cast<int>(std::lround(part.image.width / PixelsPerUnitX())));
        const int h = std::max(1, static_cast<int>(std::lround(part.image.height / PixelsPerUnitY())));
        painter.DrawPart(part, {pointerX_, pointerY_, w, h}, Color{});
    } else {
        painter.DrawPart(part, {pointerX_, pointerY_, kPlainPointerSize, kPlainPointerSize}, Color{});
    }
}

}  // namespace kit
