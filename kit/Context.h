#pragma once
// The kit's context: everything the widgets share. It owns every widget made with Create, the
// top-level gadgets, the focused widget, the event queue, the skin, the fonts and the kit-wide
// settings, and it runs the per-frame Refresh.
//
// The application keeps one Context for the whole run; constructing it makes it the current
// context that the free functions of Kit.h and every Create act on.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Gadget.h"
#include "kit/Skin.h"
#include "kit/StateKey.h"
#include "gfx/Canvas.h"
#include "gfx/GlyphFont.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace kit {

class Painter;
class TextMeasure;

class Context {
public:
    Context(gfx::Canvas& canvas, plat::Input& input, plat::Clock& clock);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context made last and still alive, or nullptr.
    static Context* CurrentOrNull();

    // ---- kit-wide settings ----
    // Kit coordinates run from (0, 0) to (width, height) over the whole window.
    void SetResolution(int width, int height);
    // The kit carries no skin inside the program: with the flag set, LoadTheme keeps the plain
    // built-in look instead of reading files.
    void SetUseEmbedded(int flag) { useEmbedded_ = flag != 0; }
    void LoadTheme(const std::string& folder);
    void SetDrawMouse(int flag) { drawMouse_ = flag != 0; }
    void SetDefaultFont(const gfx::GlyphFont* font) { defaultFont_ = font; }
    void SetTipFont(const gfx::GlyphFont* font) { tipFont_ = font; }
    const gfx::GlyphFont* DefaultFont() const { return defaultFont_; }
    const gfx::GlyphFont* TipFont() const { return tipFont_; }
    const Skin& GetSkin() const { return skin_; }
    int ResolutionWidth() const { return resW_; }
    int ResolutionHeight() const { return resH_; }
    // Text in the default font, measured in kit units.
    TextMeasure Measure() const;

    // ---- widgets ----
    // Takes ownership of a new widget; it lives as long as the context.
    template <class T>
    T* Adopt(std::unique_ptr<T> gadget) {
        T* raw = gadget.get();
        raw->owner_ = this;
        arena_.push_back(std::move(gadget));
        return raw;
    }
    // Makes a widget of ours a top-level gadget (drawn and hit-tested from the bottom up).
    void AddGadget(Gadget* gadget);
    const std::vector<Gadget*>& Gadgets() const { return gadgets_; }

    // ---- focus ----
    Gadget* Focused() const { return focused_; }
    // The SetFocus rule: the old widget loses the focus first (its lost-focus event, then its
    // own handling, which may raise a change), then the new one gains it. nullptr drops it.
    void Focus(Gadget* gadget);
    // Tab order: every focusable widget of the tree, depth first in the order they were added.
    std::vector<Gadget*> FocusOrder() const;
    // Moves the focus to the next (+1) or previous (-1) widget of the Tab order, wrapping.
    void MoveFocus(int direction);

    // ---- events ----
    void Push(const Event& event) { events_.push_back(event); }
    std::optional<Event> GetEvent();

    // ---- the frame ----
    void Refresh();
    // The pointer as this frame read it, in kit units, and the clock at the frame's start.
    int PointerX() const { return pointerX_; }
    int PointerY() const { return pointerY_; }
    int WheelDelta() const { return wheelDelta_; }
    std::uint32_t Now() const { return now_; }
    Gadget* Hovered() const { return hovered_; }

    // ---- telling that a frame would change nothing ----
    // Writes the kit's whole state that drawing and input handling read: every widget's, the
    // focus, the pointer and buttons as last seen, the events waiting, the tip's timer, the fonts
    // by identity. The skin, loaded once at start-up, is left out.
    void WriteState(StateKey& key) const;
    // Whether a Refresh at `now`, with the state as it is, draws a tip.
    bool TipShown(std::uint32_t now) const;
    // When a tip that a Refresh at `now` does not draw yet will be drawn, the state staying as it
    // is; nothing when no tip is waiting for its delay.
    std::optional<std::uint32_t> TipDue(std::uint32_t now) const;

private:
    friend class Gadget;
    // The steps of Refresh (Refresh.cpp).
    void ReadPointer();
    void TrackHover();
    void FeedMouse();
    void FeedKeyboard();
    void Deliver(const KeyEvent& key);
    void DrawAll(Painter& painter);
    void DrawTree(Painter& painter, Gadget& gadget);
    void RunTooltip(Painter& painter);
    void DrawTip(Painter& painter, const std::string& text);
    void DrawPointer(Painter& painter);
    Gadget* GadgetAt(int x, int y) const;
    Gadget* HitIn(Gadget& gadget, const gfx::Rect& clip, int x, int y) const;
    float PixelsPerUnitX() const;
    float PixelsPerUnitY() const;

    gfx::Canvas& canvas_;
    plat::Input& input_;
    plat::Clock& clock_;

    std::vector<std::unique_ptr<Gadget>> arena_;
    std::vector<Gadget*> gadgets_;
    Gadget* focused_ = nullptr;
    std::deque<Event> events_;

    int resW_, resH_;
    bool useEmbedded_ = false;
    bool drawMouse_ = true;
    Skin skin_;
    const gfx::GlyphFont* defaultFont_ = nullptr;
    const gfx::GlyphFont* tipFont_ = nullptr;

    // Input as this frame sees it.
    std::uint32_t now_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    int lastPointerX_ = 0, lastPointerY_ = 0;
    bool wheelRead_ = false;
    int wheelPosition_ = 0, wheelDelta_ = 0;
    static constexpr int kButtons = 3;
    std::array<bool, kButtons + 1> wasDown_{};       // by button number, 1 to 3
    std::array<Gadget*, kButtons + 1> captured_{};   // where each held button went down
    Gadget* hovered_ = nullptr;
    // The key press whose character the next typed text is.
    int pendingCharacterKey_ = 0;

    // The tooltip timer.
    Gadget* tipGadget_ = nullptr;
    std::uint32_t tipDue_ = 0;
};

}  // namespace kit
