/*
 * Keeps the drawing state shared by every canvas implementation: the setters only store values in
 * state_, and text is measured in the current font, or in the built-in one when none is set.
 */
#include "gfx/Canvas.h"

#include <atomic>

#include "gfx/GlyphFont.h"

namespace gfx {

std::uint64_t Image::NextId() {
    // The first id is 1, so ids handed out differ from 0, which BatchKey keeps for untextured
    // drawing.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    // The viewport starts as the whole canvas.
    state_.viewport = Rect{0, 0, width, height};
}

void Canvas::SetColor(int r, int g, int b) {
    state_.r = r;
    state_.g = g;
    state_.b = b;
}
void Canvas::SetAlpha(float a) { state_.alpha = a; }
void Canvas::SetLineWidth(float w) { state_.lineWidth = w; }
void Canvas::SetViewport(int x, int y, int w, int h) { state_.viewport = Rect{x, y, w, h}; }
void Canvas::SetClsColor(int r, int g, int b) {
    state_.clsR = r;
    state_.clsG = g;
    state_.clsB = b;
}
void Canvas::SetImageFont(const GlyphFont* font) { state_.font = font; }
void Canvas::SetClip(Rect clip) { state_.clip = clip; }
void Canvas::ClearClip() { state_.clip = Rect{0, 0, -1, -1}; }

const GlyphFont& Canvas::CurrentFont() const {
    return state_.font ? *state_.font : GlyphFont::BuiltIn();
}
int Canvas::TextWidth(const std::string& utf8) const { return CurrentFont().TextWidth(utf8); }
int Canvas::TextHeight() const { return CurrentFont().Height(); }

bool Canvas::RepeatFrame(int) { return false; }

}  // namespace gfx
