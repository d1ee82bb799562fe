#pragma once
// The one widget base: name, place, colours, tip, and the shared focus and hover rules.
//
// Every coordinate the kit hands around is in kit units (the resolution set with
// SetResolution); for the program's 1000 by 500 setting they are window pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/Kit.h"
#include "kit/StateKey.h"

namespace kit {

class Painter;
class TextMeasure;

struct Color {
    int r = 255, g = 255, b = 255;
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The modifier keys held when a key came.
struct Modifiers {
    bool shift = false, control = false, alt = false;
};

// One piece of keyboard input for the focused widget. The context turns the platform's stream
// into these: every key press, and every typed character on its own, carrying the code of the
// key that typed it.
struct KeyEvent {
    enum Kind { Press, Char } kind = Press;
    int vk = 0;                   // Press: the key; Char: the key that typed the character
    char32_t ch = 0;              // Char: the character
    bool repeat = false;          // Press: an auto-repeat of a held key
    bool typesCharacter = false;  // Press: a key whose character follows as a Char
    Modifiers mods;
};

class Gadget {
public:
    Gadget(int x, int y, int w, int h, std::string name);
    virtual ~Gadget() = default;
    Gadget(const Gadget&) = delete;
    Gadget& operator=(const Gadget&) = delete;

    const std::string& Name() const { return name_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    Gadget* Parent() const { return parent_; }
    const std::vector<Gadget*>& Children() const { return children_; }
    // Position on the kit's screen (the parent's client origin plus our own position).
    int ScreenX() const;
    int ScreenY() const;
    gfx::Rect Bounds() const { return {ScreenX(), ScreenY(), w_, h_}; }
    // The part of this gadget its children live in, on the kit's screen.
    gfx::Rect ClientArea() const;

    void SetGadgetColor(int r, int g, int b) { gadgetColor_ = {r, g, b}; }
    void SetTextColor(int r, int g, int b) { textColor_ = {r, g, b}; }
    void SetFocusColor(int r, int g, int b) { focusColor_ = {r, g, b}; }
    void SetTransparent(int flag) { transparent_ = flag != 0; }
    void SetTip(const std::string& text) { tip_ = text; }
    void SetTipDelay(int ms) { tipDelayMs_ = ms; }
    const Color& GadgetColor() const { return gadgetColor_; }  // tint of the skin images
    const Color& TextColor() const { return textColor_; }
    const Color& FocusColor() const { return focusColor_; }    // outline of the focused widget
    bool Transparent() const { return transparent_; }
    const std::string& GetTip() const { return tip_; }
    int TipDelay() const { return tipDelayMs_; }

    // Makes this the focused widget: the old one raises its lost-focus events first, then this
    // one its gain-focus events. Nothing happens when it already has the focus or cannot take it.
    void SetFocus();
    bool HasFocus() const;
    virtual bool TakesFocus() const { return true; }

    // ---- used by the kit itself ----
    // Makes `child` ours; refused (false) when it already has a parent or is one of our
    // ancestors, which would make the tree a loop.
    bool AttachChild(Gadget* child);
    // Client area offset inside this gadget (a panel's border); children are placed from it.
    virtual int ClientX() const { return 0; }
    virtual int ClientY() const { return 0; }
    virtual void Draw(Painter& painter) = 0;
    // Writes everything the gadget's drawing and its handling of input read, so that a frame
    // can tell that nothing about it changed. Each kind adds its own fields to the base's.
    virtual void WriteState(StateKey& key) const;
    // Mouse: press and release of a button (1 left, 2 right, 3 middle) over this gadget, the
    // pointer moving while a button pressed on it is held, and every frame while it is held.
    // The release goes to the gadget the button was pressed on; `over` tells whether the
    // pointer is still on it.
    virtual void OnMouseDown(int /*button*/, int /*mx*/, int /*my*/) {}
    virtual void OnMouseUp(int /*button*/, int /*mx*/, int /*my*/, bool /*over*/) {}
    virtual void OnMouseDrag(int /*mx*/, int /*my*/) {}
    virtual void OnMouseHeld(int /*mx*/, int /*my*/, std::uint32_t /*now*/) {}
    // Keyboard, only while focused.
    virtual void OnKey(const KeyEvent& /*key*/) {}
    virtual void OnGainFocus() {}
    virtual void OnLostFocus() {}

protected:
    // Queues an event of this gadget, at the pointer's position.
    void Raise(int id, int data = 0);
    // The context that owns this gadget; nullptr for a gadget made outside Create.
    Context* Owner() const { return owner_; }

private:
    friend class Context;
    int x_, y_, w_, h_;
    std::string name_;
    Gadget* parent_ = nullptr;
    std::vector<Gadget*> children_;
    Context* owner_ = nullptr;
    Color gadgetColor_;
    Color textColor_{0, 0, 0};
    Color focusColor_{170, 170, 170};
    bool transparent_ = false;
    std::string tip_;
    int tipDelayMs_ = 500;
};

}  // namespace kit
