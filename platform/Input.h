#pragma once
// Polled keyboard and mouse. Keys are Windows virtual-key codes (platform/Keys.h).
//
// A key or button counts as down in a frame when it is held at the Poll or was pressed since the
// previous one. So a press and release between two polls (a synthetic click, a fast chord) is
// seen as down for one frame, and a key held through N polls reads as down in exactly N.
#include <string>
#include <vector>

namespace plat {

// Keyboard input for the widget kit, in the order it happened: key presses (auto-repeats
// included, flagged) and typed text.
struct KeyStroke {
    enum Kind { Press, Text } kind = Press;
    int vk = 0;            // Press: the virtual-key code
    bool repeat = false;   // Press: an auto-repeat of a held key
    std::string text;      // Text: UTF-8 characters typed
    // The modifiers held when it came. A frame's own reading can differ: Shift pressed in one
    // frame and let go in the next, right after the Home it was pressed for.
    bool shift = false, control = false, alt = false;
};

class Input {
public:
    virtual ~Input() = default;
    // Takes the platform's pending input; called once per frame before anything reads it.
    virtual void Poll() = 0;

    virtual int KeyHit(int vk) = 0;    // presses since the last read (no auto-repeat); reading resets
    // Of those presses, the ones made while a Control key was held. Reading resets both counts,
    // so presses made without Control are dropped rather than kept for a later Control.
    virtual int ControlKeyHit(int vk) = 0;
    virtual bool KeyDown(int vk) = 0;  // held at the poll, or pressed since the previous one
    virtual int MouseX() = 0;          // pointer position in client pixels
    virtual int MouseY() = 0;
    virtual int MouseHit(int button) = 0;   // button 1 left, 2 right, 3 middle; reading resets
    virtual bool MouseDown(int button) = 0;
    virtual int MouseZSpeed() = 0;  // wheel notches since the last call (away from the user > 0); reading takes them
    virtual int MouseZ() = 0;       // absolute wheel position, for the widget kit's own reading
    virtual bool AppTerminate() = 0;  // the user asked the window to close; reading resets

    // The widget kit's keyboard stream since the kit last took it.
    virtual std::vector<KeyStroke> TakeKeyStrokes() = 0;

    // True when the last Poll brought nothing at all (no key, button, pointer, wheel, text or
    // close event) and no key or button reads as down: nothing new for the program since the
    // frame before. An input that cannot tell answers false.
    virtual bool Quiet() { return false; }

    // Whether WaitForEvent really sleeps. An input that cannot wait (a browser page, which calls
    // the program once per display frame) has the program run every paced frame instead.
    virtual bool CanWait() const { return false; }
    // Sleeps until something comes for the program (input, or any event of its window: exposed,
    // focus, close) or `timeoutMs` milliseconds have passed (a negative timeout waits without
    // limit). Takes nothing: the next Poll does. Returns whether something came.
    virtual bool WaitForEvent(int timeoutMs) {
        (void)timeoutMs;
        return false;
    }
};

}  // namespace plat
