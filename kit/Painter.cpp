/*
 * Maps kit units to window pixels for the widgets. TextMeasure divides pixel sizes by a per-axis
 * scale and Painter multiplies by it; both fall back to 1 for a zero or negative scale. Painter
 * keeps a stack of clip rectangles in kit units, each cut to the one below, and hands only the top
 * one to the canvas, widened to whole pixels. Skin parts are drawn either plainly (shaded fill and
 * outline) or as a tinted nine-slice image.
 */
#include "kit/Painter.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>

namespace kit {

Color Shade(const Color& c, int shade) {
    // Integer scaling: a channel of 200 at shade 128 gives 25600 / 255 = 100; shade 255 keeps the
    // colour.
    return {c.r * shade / 255, c.g * shade / 255, c.b * shade / 255};
}

// ---------------- TextMeasure ----------------

TextMeasure::TextMeasure(const gfx::GlyphFont* font, float pixelsPerUnitX, float pixelsPerUnitY)
    : font_(font ? font : &gfx::GlyphFont::BuiltIn()),
      pixelsPerUnitX_(pixelsPerUnitX > 0 ? pixelsPerUnitX : 1.0f),
      pixelsPerUnitY_(pixelsPerUnitY > 0 ? pixelsPerUnitY : 1.0f) {}

float TextMeasure::Advance(char32_t c) const {
    return static_cast<float>(font_->Find(c).advance) / pixelsPerUnitX_;
}

float TextMeasure::Width(const std::u32string& text) const {
    // Summed in whole pixels first, so a long text does not gather rounding.
    long long pixels = 0;
    for (char32_t c : text) pixels += font_->Find(c).advance;
    return static_cast<float>(pixels) / pixelsPerUnitX_;
}

float TextMeasure::Width(const std::string& utf8) const {
    return Width(plat::utf8::Decode(utf8));
}

int TextMeasure::Height() const {
    // Rounded up so a line never gets less room than its pixels: a 15-pixel font at 2 pixels per
    // unit takes 8 units.
    return static_cast<int>(std::ceil(static_cast<float>(font_->Height()) / pixelsPerUnitY_));
}

// ---------------- Painter ----------------

Painter::Painter(gfx::Canvas& canvas, const Skin& skin, float pixelsPerUnitX, float pixelsPerUnitY)
    : canvas_(canvas),
      skin_(skin),
      sx_(pixelsPerUnitX > 0 ? pixelsPerUnitX : 1.0f),
      sy_(pixelsPerUnitY > 0 ? pixelsPerUnitY : 1.0f) {}

void Painter::PushClip(const gfx::Rect& r) {
    // Each new clip is intersected with the current one, so a nested clip can never reach outside
    // its parent's.
    clips_.push_back(clips_.empty() ? r : Intersect(clips_.back(), r));
    ApplyClip();
}

void Painter::PopClip() {
    // Popping an empty stack does nothing but reapply the (cleared) clip.
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Painter::ResetClip() {
    clips_.clear();
    ApplyClip();
}

void Painter::ApplyClip() {
    if (clips_.empty()) {
        canvas_.ClearClip();
        return;
    }
    // Whole pixels that the clip touches: a clip never cuts a pixel the widget owns.
    const gfx::Rect& c = clips_.back();
    // Floor on the start and ceil on the end: a clip at x 3, width 2, at 1.5 pixels per unit
    // covers pixels 4 up to 8, a width of 4.
    const int x0 = static_cast<int>(std::floor(c.x * sx_));
    const int y0 = static_cast<int>(std::floor(c.y * sy_));
    const int x1 = static_cast<int>(std::ceil((c.x + c.w) * sx_));
    const int y1 = static_cast<int>(std::ceil((c.y + c.h) * sy_));
    canvas_.SetClip({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void Painter::Fill(const gfx::Rect& r, const Color& c, float alpha) {
    if (r.w <= 0 || r.h <= 0) return;
    canvas_.SetColor(c.r, c.g, c.b);
    canvas_.SetAlpha(alpha);
    canvas_.DrawRect(r.x * sx_, r.y * sy_, r.w * sx_, r.h * sy_);
    // Opacity is set back to full so the canvas is left opaque for whatever draws next.
    canvas_.SetAlpha(1.0f);
}

void Painter::Outline(const gfx::Rect& r, const Color& c) {
    if (r.w <= 0 || r.h <= 0) return;
    // Four rectangles rather than lines: a rectangle covers exactly its pixels, whatever the
    // line width and smoothing the application left behind.
    Fill({r.x, r.y, r.w, 1}, c);
    // A one-row rectangle gets only its top row; the sides are drawn only when rows lie between
    // top and bottom, and a one-column rectangle gets a single side.
    if (r.h > 1) Fill({r.x, r.y + r.h - 1, r.w, 1}, c);
    if (r.h > 2) {
        Fill({r.x, r.y + 1, 1, r.h - 2}, c);
        if (r.w > 1) Fill({r.x + r.w - 1, r.y + 1, 1, r.h - 2}, c);
    }
}

void Painter::DrawPart(const SkinPart& part, const gfx::Rect& r, const Color& tint) {
    if (r.w <= 0 || r.h <= 0) return;
    if (!part.HasImage()) {
        Fill(r, Shade(tint, part.plain.fillShade));
        Outline(r, {part.plain.edgeR, part.plain.edgeG, part.plain.edgeB});
        return;
    }
    canvas_.SetColor(tint.r, tint.g, tint.b);
    canvas_.SetAlpha(1.0f);
    DrawNineSlice(part, r);
}

void Painter::DrawNineSlice(const SkinPart& part, const gfx::Rect& r) {
    const gfx::Image& img = part.image;
    // The border can be no wider than half the image or half the target; a small target keeps
    // its corners and loses its middle.
    const int b = std::max(0, std::min({part.border, (img.width - 1) / 2, (img.height - 1) / 2}));
    // A target narrower than two borders shares its width between the corners: width 6 with border
    // 4 gives 3, leaving a middle column of zero width that the loop skips.
    const int bx = std::min(b, r.w / 2);
    const int by = std::min(b, r.h / 2);
    // With no border left on either axis the whole image is simply stretched over the target.
    if (b == 0 || (bx == 0 && by == 0)) {
        Image(img, {0, 0, img.width, img.height}, r.x, r.y, r.w, r.h);
        return;
    }
    const int srcX[4] = {0, b, img.width - b, img.width};
    const int srcY[4] = {0, b, img.height - b, img.height};
    const int dstX[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
    const int dstY[4] = {r.y, r.y + by, r.y + r.h - by, r.y + r.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int dw = dstX[col + 1] - dstX[col];
            const int dh = dstY[row + 1] - dstY[row];
            if (dw <= 0 || dh <= 0) continue;
            // Source cuts use the full border while target cuts use the shrunk one, so a squeezed
            // corner still shows its whole corner of the image.
            const gfx::Rect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            Image(img, src, dstX[col], dstY[row], dw, dh);
        }
    }
}

void Painter::Image(const gfx::Image& image, gfx::Rect src, float x, float y, float w, float h) {
    // Only the target is scaled; the source rectangle stays in image pixels.
    canvas_.DrawImageRect(image, src, x * sx_, y * sy_, w * sx_, h * sy_);
}

void Painter::SetFont(const gfx::GlyphFont* font) {
    font_ = font;
    // The font goes to the canvas as well, so Measure reports the font that Text draws with.
    canvas_.SetImageFont(font);
}

TextMeasure Painter::Measure() const { return TextMeasure(font_, sx_, sy_); }

void Painter::Text(const std::string& utf8, float x, float y, const Color& c) {
    if (utf8.empty()) return;
    canvas_.SetColor(c.r, c.g, c.b);
    canvas_.SetAlpha(1.0f);
    // Text sits on whole pixels so the glyphs stay crisp.
    canvas_.DrawText(utf8, std::round(x * sx_), std::round(y * sy_));
}

float CentredTextTop(int y, int h, int textHeight) {
    // A box at y 10, height 12, with a 15-unit text gives 10 + floor(-1.5) = 8, so the text
    // overhangs by 2 above and 1 below.
    return static_cast<float>(y) + std::floor((h - textHeight) / 2.0f);
}

}  // namespace kit
