/*
 * Keeps the bookkeeping behind polled input. Each event call marks that something came, then
 * updates held flags, hit counts and the keystroke stream. EndOfEvents then fixes what reads as
 * down for the frame and whether the frame was quiet. Queries read or reset those counts between
 * two EndOfEvents calls. Keystrokes and Control hits take their modifiers from the held flags at
 * the moment each event arrives, so events must be fed in the order the system delivered them.
 */
#include "platform/InputState.h"

#include "platform/Keys.h"
#include "platform/UsbKeyCodes.h"

namespace plat {

void InputState::KeyPressed(int code, bool repeat) {
    // Set before the range check, so even an out-of-range code keeps the frame from being quiet.
    eventsSinceEnd_ = true;
    if (!ValidKey(code)) return;
    const int generic = GenericModifierOf(code);
    // Control held before this press; a Control key's own press is not "with Control".
    const bool withControl = Held(vk::Control);
    keys_.held[code] = true;
    strokes_.push_back(Stroke(KeyStroke::Press));
    // The widget kit gets the generic code of a modifier, as a Windows key message carries it;
    // which side was pressed is still there through KeyDown.
    strokes_.back().vk = generic ? generic : code;
    strokes_.back().repeat = repeat;
    // An auto-repeat still reaches the widget kit's stream, but it adds no hit and no
    // pressed-since-end mark.
    if (repeat) return;
    // For a side-specific modifier, both its own code and the generic one count the press:
    // pressing 162 raises the hits of 162 and of 17.
    for (int key : {code, generic}) {
        if (!key) continue;
        ++keys_.hits[key];
        if (withControl) ++keys_.hitsWithControl[key];
        keys_.pressedSinceEnd[key] = true;
    }
}

void InputState::KeyReleased(int vk) {
    eventsSinceEnd_ = true;
    if (ValidKey(vk)) keys_.held[vk] = false;
}

void InputState::TextTyped(const std::string& utf8) {
    eventsSinceEnd_ = true;
    if (utf8.empty()) return;
    strokes_.push_back(Stroke(KeyStroke::Text));
    strokes_.back().text = utf8;
}

KeyStroke InputState::Stroke(KeyStroke::Kind kind) const {
    KeyStroke stroke;
    stroke.kind = kind;
    stroke.shift = Held(vk::Shift);
    stroke.control = Held(vk::Control);
    stroke.alt = Held(vk::Alt);
    return stroke;
}

void InputState::ButtonPressed(int button) {
    eventsSinceEnd_ = true;
    if (!ValidButton(button)) return;
    buttons_.held[button] = true;
    buttons_.pressedSinceEnd[button] = true;
    ++buttons_.hits[button];
}

void InputState::ButtonReleased(int button) {
    eventsSinceEnd_ = true;
    if (!ValidButton(button)) return;
    buttons_.held[button] = false;
    buttons_.releasedSinceEnd[button] = true;
}

void InputState::PointerMoved(int x, int y) {
    // The window reports the pointer outside it in every poll, moved or not.
    if (x == mouseX_ && y == mouseY_) return;
    eventsSinceEnd_ = true;
    mouseX_ = x;
    mouseY_ = y;
}

void InputState::WheelTurned(int notches) {
    eventsSinceEnd_ = true;
    // The absolute position read by MouseZ and the count taken by MouseZSpeed grow together; only
    // reading resets the latter.
    wheelPosition_ += notches;
    wheelSinceRead_ += notches;
}

void InputState::CloseRequested() {
    eventsSinceEnd_ = true;
    closeRequested_ = true;
}

void InputState::ReleaseAll() {
    eventsSinceEnd_ = true;
    keys_.held.fill(false);
    keys_.pressedSinceEnd.fill(false);
    buttons_.held.fill(false);
    buttons_.pressedSinceEnd.fill(false);
    buttons_.releasedSinceEnd.fill(false);
}

bool InputState::Held(int key) const {
    // For 16, 17 and 18, either side's held flag also counts.
    if (keys_.held[key]) return true;
    switch (key) {
        case vk::Shift: return keys_.held[vk::LShift] || keys_.held[vk::RShift];
        case vk::Control: return keys_.held[vk::LControl] || keys_.held[vk::RControl];
        case vk::Alt: return keys_.held[vk::LAlt] || keys_.held[vk::RAlt];
        default: return false;
    }
}

void InputState::EndOfEvents() {
    bool anyDown = false;
    for (int key = 0; key < kKeyCount; ++key) {
        // A tap between two polls leaves pressed-since-end true and held false, so the key reads
        // down for this frame only.
        keys_.downThisFrame[key] = keys_.pressedSinceEnd[key] || Held(key);
        keys_.pressedSinceEnd[key] = false;
        anyDown = anyDown || keys_.downThisFrame[key];
    }
    for (int b = 0; b < kButtonCount; ++b) {
        // Released since the last frame saw it down, and pressed again: this frame shows the
        // release, and the new press is kept for the next one.
        const bool pressAgain = buttons_.downThisFrame[b] && buttons_.releasedSinceEnd[b] &&
                                buttons_.pressedSinceEnd[b];
        // Example: one frame sees button 1 down, then it is released and pressed before this end.
        // pressAgain is set, so the button reads up now, and the kept press makes it down at the
        // next EndOfEvents.
        buttons_.downThisFrame[b] =
            !pressAgain && (buttons_.pressedSinceEnd[b] || buttons_.held[b]);
        buttons_.pressedSinceEnd[b] = pressAgain;
        buttons_.releasedSinceEnd[b] = false;
        anyDown = anyDown || buttons_.downThisFrame[b];
    }
    // A pending close also keeps the frame from being quiet, until AppTerminate takes it.
    quiet_ = !eventsSinceEnd_ && !anyDown && !closeRequested_;
    eventsSinceEnd_ = false;
}

int InputState::KeyHit(int vk) {
    if (!ValidKey(vk)) return 0;
    const int n = keys_.hits[vk];
    keys_.hits[vk] = 0;
    // Clearing the Control count too keeps a plain press, once read here, from surfacing later
    // through ControlKeyHit.
    keys_.hitsWithControl[vk] = 0;
    return n;
}

int InputState::ControlKeyHit(int vk) {
    if (!ValidKey(vk)) return 0;
    const int n = keys_.hitsWithControl[vk];
    keys_.hits[vk] = 0;
    keys_.hitsWithControl[vk] = 0;
    return n;
}

bool InputState::KeyDown(int vk) const { return ValidKey(vk) && keys_.downThisFrame[vk]; }

int InputState::MouseHit(int button) {
    if (!ValidButton(button)) return 0;
    const int n = buttons_.hits[button];
    buttons_.hits[button] = 0;
    return n;
}

bool InputState::MouseDown(int button) const {
    return ValidButton(button) && buttons_.downThisFrame[button];
}

int InputState::MouseZSpeed() {
    const int n = wheelSinceRead_;
    wheelSinceRead_ = 0;
    return n;
}

bool InputState::AppTerminate() {
    const bool c = closeRequested_;
    closeRequested_ = false;
    return c;
}

std::vector<KeyStroke> InputState::TakeKeyStrokes() {
    std::vector<KeyStroke> out;
    // The swap leaves the stream empty for the next events.
    out.swap(strokes_);
    return out;
}

bool InputState::AnyButtonHeld() const {
    for (bool held : buttons_.held)
        if (held) return true;
    return false;
}

}  // namespace plat
