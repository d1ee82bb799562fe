#include "web/PageInput.h"

#include <utility>

#include "platform/UsbKeyCodes.h"

namespace web {

// A page learns where the pointer is from its first event over the canvas; until then it is taken
// to be outside, as the desktop finds it when its window opens away from the pointer.
PageInput::PageInput() { state_.PointerMoved(-1, -1); }

void PageInput::Poll() {
    state_.EndOfEvents();
    waiting_ = false;
}

void PageInput::Key(int usage, int typed, bool down, bool repeat) {
    waiting_ = true;
    int code = plat::VirtualKeyFromKey(usage, typed);
    const bool known = usage > 0 && usage < static_cast<int>(codeAtPress_.size());
    if (down) {
        if (known) codeAtPress_[usage] = code;
        state_.KeyPressed(code, repeat);
        return;
    }
    if (known && codeAtPress_[usage]) code = std::exchange(codeAtPress_[usage], 0);
    state_.KeyReleased(code);
}

void PageInput::Text(const std::string& utf8) {
    waiting_ = true;
    state_.TextTyped(utf8);
}

void PageInput::PointerMoved(int x, int y) {
    waiting_ = true;
    state_.PointerMoved(x, y);
}

void PageInput::Button(int button, bool down) {
    waiting_ = true;
    if (down)
        state_.ButtonPressed(button);
    else
        state_.ButtonReleased(button);
}

void PageInput::Wheel(int notches) {
    waiting_ = true;
    state_.WheelTurned(notches);
}

void PageInput::ReleaseAll() {
    waiting_ = true;
    codeAtPress_.fill(0);
    state_.ReleaseAll();
}

}  // namespace web
