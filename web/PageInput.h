#pragma once
// Keyboard, pointer and wheel from the page's events. The page hands each event over as it comes
// (web/PageEvents.cpp); the events wait in the input state until the next frame's Poll, as the
// desktop's wait in SDL's queue.
#include <array>
#include <string>

#include "platform/InputStateInput.h"

namespace web {

class PageInput : public plat::InputStateInput {
public:
    PageInput();
    void Poll() override;

    // ---- events from the page ----
    // A key by its USB usage (web/DomKeyCodes.h) and the character it types (a code point, 0 for
    // none): letters follow the character, as on the desktop.
    void Key(int usage, int typed, bool down, bool repeat);
    void Text(const std::string& utf8);
    void PointerMoved(int x, int y);
    // Button 1 left, 2 right, 3 middle.
    void Button(int button, bool down);
    void Wheel(int notches);
    // The canvas lost the keyboard or the pointer (the page lost the focus, the tab was hidden):
    // the releases will never come, so nothing counts as held any more.
    void ReleaseAll();

    // Whether anything came since the last Poll.
    bool EventsWaiting() const { return waiting_; }

private:
    bool waiting_ = false;
    // The code each physical key (by usage) took at its last press, 0 once released: the release
    // lets go of that code even when the layout changed while the key was held.
    std::array<int, 256> codeAtPress_{};
};

}  // namespace web
