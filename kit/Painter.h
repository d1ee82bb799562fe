#pragma once
// Drawing for the widgets: filled and outlined rectangles, skin parts, text, and a stack of
// clipping rectangles, all in kit units. The painter maps kit units to window pixels and clips
// through the canvas's own clipping rectangle; it never touches the viewport.
#include <string>
#include <vector>

#include "kit/Gadget.h"
#include "kit/Skin.h"
#include "platform/Canvas.h"
#include "platform/GlyphFont.h"

namespace kit {

plat::Rect Intersect(const plat::Rect& a, const plat::Rect& b);
bool Contains(const plat::Rect& r, int x, int y);
// The tint scaled by a shade from 0 to 255.
Color Shade(const Color& c, int shade);

// Text measured in kit units with one font (nullptr: the canvas's built-in one).
class TextMeasure {
public:
    TextMeasure(const plat::GlyphFont* font, float pixelsPerUnitX, float pixelsPerUnitY);
    const plat::GlyphFont& Font() const { return *font_; }
    float PixelsPerUnitX() const { return pixelsPerUnitX_; }
    float Advance(char32_t c) const;
    float Width(const std::u32string& text) const;
    float Width(const std::string& utf8) const;
    int Height() const;  // the line height, rounded up to whole units

private:
    const plat::GlyphFont* font_;
    float pixelsPerUnitX_, pixelsPerUnitY_;
};

class Painter {
public:
    // `pixelsPerUnit` maps kit units to window pixels (1 when the resolution is the window's).
    Painter(plat::Canvas& canvas, const Skin& skin, float pixelsPerUnitX, float pixelsPerUnitY);

    const Skin& GetSkin() const { return skin_; }

    // Everything drawn until the matching PopClip stays inside `r` and the clip before it.
    void PushClip(const plat::Rect& r);
    void PopClip();
    // Drops every clip (the tooltip and the pointer draw over everything).
    void ResetClip();

    void Fill(const plat::Rect& r, const Color& c, float alpha = 1.0f);
    // A one-unit frame lying inside `r`.
    void Outline(const plat::Rect& r, const Color& c);
    // A skin part stretched into `r` (nine-slice when it has a border), tinted; or its plain
    // look when the part has no image.
    void DrawPart(const SkinPart& part, const plat::Rect& r, const Color& tint);

    void SetFont(const plat::GlyphFont* font);
    TextMeasure Measure() const;
    void Text(const std::string& utf8, float x, float y, const Color& c);

private:
    void ApplyClip();
    void DrawNineSlice(const SkinPart& part, const plat::Rect& r);
    void Image(const plat::Image& image, plat::Rect src, float x, float y, float w, float h);

    plat::Canvas& canvas_;
    const Skin& skin_;
    float sx_, sy_;
    const plat::GlyphFont* font_ = nullptr;
    std::vector<plat::Rect> clips_;
};

// The top of a line of text centred in a box of height `h` starting at `y`; the text may be
// taller than the box, and then it reaches out of it evenly above and below.
float CentredTextTop(int y, int h, int textHeight);

}  // namespace kit
