#pragma once
// The widget kit: a small skinned immediate-feeling kit with retained widgets. One Context
// holds the top-level gadgets, the focused widget, the event queue, the skin and the fonts;
// the kit-wide functions below act on the current context, and Create() registers new widgets
// with it (the context owns every widget for its whole life).
//
// Frame contract: the application takes the queued events with GetEvent during its own update,
// then calls Refresh once, which empties the queue, turns this frame's mouse and keyboard input
// into new events and draws every widget.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/GlyphFont.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace kit {

class Gadget;

// Event kinds, with the codes the application relies on.
enum EventId : int {
    EVENT_CLICK_LEFT = 1, EVENT_CLICK_RIGHT = 2, EVENT_CLICK_MIDDLE = 3,
    EVENT_MOUSE_ENTER = 5, EVENT_MOUSE_EXIT = 6,
    EVENT_CHANGE = 10, EVENT_KEY_HIT = 11,
    EVENT_GAIN_FOCUS = 12, EVENT_LOST_FOCUS = 13,
    EVENT_COPY = 16, EVENT_CUT = 17, EVENT_PASTE = 18,
};

struct Event {
    Gadget* gadget = nullptr;
    int id = 0;
    int x = 0, y = 0;
    int data = 0;
};

class Context;

// ---- kit-wide operations on the current context ----
Context& Current();
void SetResolution(int width, int height);
void SetUseEmbedded(int flag);
void LoadTheme(const std::string& folder);
void SetDrawMouse(int flag);
void SetDefaultFont(const gfx::GlyphFont* font);
void SetTipFont(const gfx::GlyphFont* font);
void AddGadget(Gadget* gadget);
std::optional<Event> GetEvent();
void Refresh();
// The widget that receives the keyboard, or nullptr.
Gadget* ActiveGadget();

}  // namespace kit
