#pragma once
// The application driven as a user drives the window, and looked at as the window shows it: the
// software executor's picture (tests/gfx/AppPictures.h), which is the OpenGL executor's pixel for
// pixel. The picture tests of the plot and the panel ask these questions of it.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppPictures.h"
#include "kit/Gadget.h"
#include "platform/Keys.h"

namespace look {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

inline const Rgb kWhite{255, 255, 255};

inline Rgb ColourOf(const std::vector<int>& rgb) { return {rgb[0], rgb[1], rgb[2]}; }

// An area of window pixels; the part outside the picture holds nothing.
struct Area {
    int x, y, w, h;
    Area Grown(int by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

inline Area AreaOf(const kit::Gadget* widget) {
    const gfx::Rect r = widget->Bounds();
    return {r.x, r.y, r.w, r.h};
}

inline Rgb At(const gfx::Image& p, int x, int y) {
    const std::uint8_t* px = &p.rgba[(std::size_t(y) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}

// Calls `visit(x, y, colour)` for every pixel of the area inside the picture.
inline void Each(const gfx::Image& p, Area a, const std::function<void(int, int, Rgb)>& visit) {
    for (int y = std::max(a.y, 0); y < std::min(a.y + a.h, p.height); ++y)
        for (int x = std::max(a.x, 0); x < std::min(a.x + a.w, p.width); ++x) visit(x, y, At(p, x, y));
}

inline int Count(const gfx::Image& p, Area a, Rgb colour) {
    int n = 0;
    Each(p, a, [&](int, int, Rgb c) { n += c == colour; });
    return n;
}

inline std::set<Rgb> Colours(const gfx::Image& p, Area a) {
    std::set<Rgb> all;
    Each(p, a, [&](int, int, Rgb c) { all.insert(c); });
    return all;
}

// The pixels of an area with its size: equal keys, equal pictures.
inline std::string Key(const gfx::Image& p, Area a) {
    std::string key = std::to_string(a.w) + "x" + std::to_string(a.h) + ":";
    Each(p, a, [&](int, int, Rgb c) { key += {char(c.r), char(c.g), char(c.b)}; });
    return key;
}

// Which pixels of the bounding box of `colour` in the area have it, with the box's size; empty
// when the colour is not there. Two equal shapes are the same glyphs in any colours.
inline std::string Shape(const gfx::Image& p, Area a, Rgb colour) {
    int left = a.x + a.w, right = -1, top = a.y + a.h, bottom = -1;
    Each(p, a, [&](int x, int y, Rgb c) {
        if (!(c == colour)) return;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    });
    if (right < 0) return "";
    std::string shape = std::to_string(right - left + 1) + "x" + std::to_string(bottom - top + 1) + ":";
    Each(p, {left, top, right - left + 1, bottom - top + 1}, [&](int, int, Rgb c) { shape += c == colour ? '#' : '.'; });
    return shape;
}

// Whether a pixel within `radius` of (x, y) has every channel within `tolerance` of the colour.
inline bool Near(const gfx::Image& p, int x, int y, Rgb colour, int radius = 2, int tolerance = 0) {
    bool found = false;
    Each(p, {x - radius, y - radius, 2 * radius + 1, 2 * radius + 1}, [&](int, int, Rgb c) {
        found = found || (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                          std::abs(c.b - colour.b) <= tolerance);
    });
    return found;
}

// The application and its window, with the input a user gives it.
struct Screen : AppPictures {
    Screen() { Frames(2); }
    tGui& Gui() { return app->Gui; }
    const std::vector<std::string>& Lines() const { return rig.out.lines; }
    Rgb SlotColour(int slot) const { return ColourOf(app->SlotColors[slot]); }

    // A click in the middle of a widget, or behind the text of a text box.
    void ClickMiddle(const kit::Gadget* widget) {
        const Area a = AreaOf(widget);
        Click(a.x + a.w / 2, a.y + a.h / 2);
    }
    void ClickBehind(const kit::Gadget* widget) {
        const Area a = AreaOf(widget);
        Click(a.x + a.w - 10, a.y + a.h / 2);
    }
    // The slot's enable box clicked, and the frames that show what it did.
    void SwitchSlot(int slot) {
        ClickMiddle(Gui().chkEnable[slot]);
        Frames(2);
    }
    // Keys pressed and let go within one frame each.
    void Key(int vk, int times = 1) {
        for (int k = 0; k < times; ++k) {
            rig.input.Tap(vk);
            Frame();
        }
    }
    void Type(const std::string& text) {
        rig.input.Type(text);
        Frame();
    }
    // A chord: the modifier held over the key's frame.
    void Chord(int modifier, int vk) {
        rig.input.Press(modifier);
        Frame();
        Key(vk);
        rig.input.Release(modifier);
        Frame();
    }
    // Replaces the text of slot i's box (the cursor sent to its end, every character taken back)
    // and commits it with Enter.
    void SetSlotText(int slot, const std::string& text) {
        ClickBehind(Gui().txtExpr[slot]);
        Key(plat::vk::End);
        Key(plat::vk::Backspace, int(Gui().txtExpr[slot]->GetText().size()));
        Type(text);
        Key(plat::vk::Enter);
        Frames(2);
    }
    void MovePointer(int x, int y) {
        rig.input.MoveTo(x, y);
        Frames(2);
    }
};

}  // namespace look
