#pragma once
// The bookkeeping behind polled input, fed with plain events so it works without a window.
// A window backend translates its events into the calls below while it pumps them and calls
// EndOfEvents() once the pump is done; the application then reads the Input queries.
//
// Rules kept here:
// - a key or button reads as down in a frame when it is held at EndOfEvents() or was pressed
//   since the previous one. A press and release between two polls (a synthetic click, or
//   `xdotool key ctrl+c`, whose four events often all fall between two frames) is thus seen for
//   one frame, while the release of a key that the previous frame already saw down shows at once:
//   a key held through N frames reads as down in exactly N.
// - a button that the previous frame saw down, then released and pressed again before this pump
//   ended, reads as up in this frame and down from the next: two clicks are never joined into one
//   hold, which would drag the view from where the first click was to where the second is;
// - hit counts grow with every press that is not an auto-repeat and only reading resets them;
//   each press also records whether a Control key was held at that moment, so that a letter
//   typed into a box long ago never turns into a Control command later;
// - a side-specific modifier (160..165) also drives its generic code (16, 17, 18): the generic
//   key is held while either side is, and pressing either side is a hit for it too.
#include <array>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace plat {

class InputState {
public:
    // ---- events, in the order the system delivers them ----
    void KeyPressed(int vk, bool repeat);
    void KeyReleased(int vk);
    void TextTyped(const std::string& utf8);
    void ButtonPressed(int button);
    void ButtonReleased(int button);
    void PointerMoved(int x, int y);  // to where it already was: nothing happened
    void WheelTurned(int notches);
    void CloseRequested();
    // The window lost the keyboard and the pointer (a modal dialog took them): nothing counts as
    // held any more, since the releases will never reach us, and what was down before no longer
    // reads as down. Hit counts stay.
    void ReleaseAll();
    // The pump for this frame is over: fixes what reads as down until the next one.
    void EndOfEvents();

    // ---- the queries of plat::Input ----
    int KeyHit(int vk);
    int ControlKeyHit(int vk);
    bool KeyDown(int vk) const;
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }
    int MouseHit(int button);
    bool MouseDown(int button) const;
    int MouseZSpeed();
    int MouseZ() const { return wheelPosition_; }
    bool AppTerminate();
    std::vector<KeyStroke> TakeKeyStrokes();
    // Whether any mouse button is held now (the window then captures the pointer).
    bool AnyButtonHeld() const;
    // Nothing came between the last two EndOfEvents() and nothing reads as down: see
    // Input::Quiet.
    bool Quiet() const { return quiet_; }
    // Whether any event came since the last EndOfEvents(), even one that changed nothing.
    bool Pending() const { return eventsSinceEnd_; }

    static constexpr int kKeyCount = 256;
    static constexpr int kButtonCount = 8;  // buttons 1..7

private:
    template <int N>
    struct Track {
        std::array<bool, N> held{};
        std::array<bool, N> pressedSinceEnd{};
        std::array<bool, N> releasedSinceEnd{};  // buttons only
        std::array<bool, N> downThisFrame{};
        std::array<int, N> hits{};
        std::array<int, N> hitsWithControl{};  // keys only: the hits made while Control was held
    };
    static bool ValidKey(int vk) { return vk > 0 && vk < kKeyCount; }
    static bool ValidButton(int b) { return b > 0 && b < kButtonCount; }
    bool Held(int key) const;
    KeyStroke Stroke(KeyStroke::Kind kind) const;  // with the modifiers held now

    Track<kKeyCount> keys_;
    Track<kButtonCount> buttons_;
    int mouseX_ = 0, mouseY_ = 0;
    int wheelPosition_ = 0;
    int wheelSinceRead_ = 0;
    bool closeRequested_ = false;
    std::vector<KeyStroke> strokes_;
    bool eventsSinceEnd_ = false;  // any event at all, even one that changed nothing
    bool quiet_ = false;
};

}  // namespace plat
