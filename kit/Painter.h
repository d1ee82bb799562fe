#pragma once
// Drawing for the widgets: filled and outlined rectangles, skin parts, text, and a stack of
// clipping rectangles, all in kit units. The painter maps kit units to window pixels and clips
// through the canvas's own clipping rectangle; it never touches the viewport.
#include <string>
#include <vector>

#include "kit/Gadget.h"
#include "kit/Skin.h"
#include "gfx/Canvas.h"
#include "gfx/GlyphFont.h"

namespace kit {

// The tint scaled by a shade from 0 to 255.
Color Shade(const Color& c, int shade);

// Text measured in kit units with one font (nullptr: the canvas's built-in one).
class TextMeasure {
public:
    TextMeasure(const gfx::GlyphFont* font, float pixelsPerUnitX, float pixelsPerUnitY);
    const gfx::GlyphFont& Font() const { return *font_; }
    float PixelsPerUnitX() const { return pixelsPerUnitX_; }
    float Advance(char32_t c) const;
    float Width(const std::u32string& text) const;
    float Width(const std::string& utf8) const;
    int Height() const;  // the line height, rounded up to whole units

private:
    const gfx::GlyphFont* font_;
    float pixelsPerUnitX_, pixelsPerUnitY_;
};

class Painter {
public:
    // `pixelsPerUnit` maps kit units to window pixels (1 when the resolution is the window's).
    Painter(gfx::Canvas& canvas, const Skin& skin, float pixelsPerUnitX, float pixelsPerUnitY);

    const Skin& GetSkin() const { return skin_; }

    // Everything drawn until the matching PopClip stays inside `r` and the clip before it.
    void PushClip(const gfx::Rect& r);
    void PopClip();
    // Drops every clip (the tooltip and the pointer draw over everything).
    void ResetClip();

    void Fill(const gfx::Rect& r, const Color& c, float alpha = 1.0f);
    // A one-unit frame lying inside `r`.
    void Outline(const gfx::Rect& r, const Color& c);
    // A skin part stretched into `r` (nine-slice when it has a border), tinted; or its plain
    // look when the part has no image.
    void DrawPart(const SkinPart& part, const gfx::Rect& r, const Color& tint);

    void SetFont(const gfx::GlyphFont* font);
    TextMeasure Measure() const;
    void Text(const std::string& utf8, float x, float y, const Color& c);

private:
    void ApplyClip();
    void DrawNineSlice(const SkinPart& part, const gfx::Rect& r);
    void Image(const gfx::Image& image, gfx::Rect src, float x, float y, float w, float h);

    gfx::Canvas& canvas_;
    const Skin& skin_;
    float sx_, sy_;
    const gfx::GlyphFont* font_ = nullptr;
    std::vector<gfx::Rect> clips_;
};

// The top of a line of text centred in a box of height `h` starting at `y`; the text may be
// taller than the box, and then it reaches out of it evenly above and below.
float CentredTextTop(int y, int h, int textHeight);

}  // namespace kit
