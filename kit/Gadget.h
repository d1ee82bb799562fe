#pragma once
// The one widget base: name, place, colours, tip, and the shared focus and hover rules.
#include <memory>
#include <string>
#include <vector>

#include "kit/Kit.h"

namespace kit {

struct Color {
    int r = 255, g = 255, b = 255;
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
    // Position in window pixels (the parent's client origin plus our own position).
    int ScreenX() const;
    int ScreenY() const;

    void SetGadgetColor(int r, int g, int b) { gadgetColor = {r, g, b}; }
    void SetTextColor(int r, int g, int b) { textColor = {r, g, b}; }
    void SetFocusColor(int r, int g, int b) { focusColor = {r, g, b}; }
    void SetTransparent(int flag) { transparent = flag != 0; }
    void SetTip(const std::string& text) { tip = text; }
    const std::string& GetTip() const { return tip; }

    // Makes this the focused widget: the old one raises its lost-focus events first, then this
    // one its gain-focus events. Nothing happens when it already has the focus or cannot take it.
    void SetFocus();
    bool HasFocus() const;
    virtual bool TakesFocus() const { return true; }

    Color gadgetColor;                  // tint of the skin images
    Color textColor{0, 0, 0};
    Color focusColor{170, 170, 170};    // outline of the focused widget
    bool transparent = false;
    std::string tip;
    int tipDelayMs = 500;

    // ---- used by the kit itself ----
    void AttachChild(Gadget* child);
    // Client area offset inside this gadget (a panel's border); children are placed from it.
    virtual int ClientX() const { return 0; }
    virtual int ClientY() const { return 0; }
    virtual void Draw(plat::Canvas& canvas) = 0;
    // Mouse: press and release of a button (1 left, 2 right, 3 middle) over this gadget, and the
    // pointer moving while a button pressed on it is held. Coordinates are window pixels.
    virtual void OnMouseDown(int /*button*/, int /*mx*/, int /*my*/) {}
    virtual void OnMouseUp(int /*button*/, int /*mx*/, int /*my*/, bool /*over*/) {}
    virtual void OnMouseDrag(int /*mx*/, int /*my*/) {}
    virtual void OnMouseHeld(int /*mx*/, int /*my*/, std::uint32_t /*now*/) {}
    // Keyboard, only while focused.
    virtual void OnKey(const plat::KeyStroke& /*stroke*/, plat::Input& /*input*/) {}
    virtual void OnGainFocus() {}
    virtual void OnLostFocus() {}

protected:
    void Raise(int id, int data = 0, int x = 0, int y = 0);

private:
    int x_, y_, w_, h_;
    std::string name_;
    Gadget* parent_ = nullptr;
    std::vector<Gadget*> children_;
};

}  // namespace kit
