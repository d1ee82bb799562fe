#include "gfx/RetainedCanvas.h"

#include <algorithm>
#include <cmath>

#include "gfx/LineClip.h"
#include "platform/Utf8.h"

namespace gfx {

namespace {

constexpr float kPi = 3.14159265358979f;
// The layer atlas: at least this wide (as wide as the window when that is wider), and at most
// this high; a frame whose layers need more draws them in parts.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMostRows = 1024;
// The side of the squares the window is compared in.
constexpr int kTileSide = 25;
// Text further than this from the window is left to the executor (whole-pixel positions stay ints).
constexpr float kLayeredTextReach = 1e6f;

unsigned char ToByte(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }
unsigned char AlphaByte(float a) {
    if (!(a > 0)) return 0;  // also NaN
    if (a >= 1) return 255;
    return static_cast<unsigned char>(std::lround(a * 255.0f));
}

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

RetainedCanvas::RetainedCanvas(int width, int height)
    : Canvas(width, height),
      tiles_(width, height, kTileSide),
      planner_(Rect{0, 0, width, height}, std::max(kAtlasWidth, width), kAtlasMostRows) {}

// ---------------- state ----------------

Rect RetainedCanvas::Scissor(bool withClip) const {
    Rect r = Intersect(state_.viewport, Whole());
    if (withClip && state_.clip.w >= 0) r = Intersect(r, state_.clip);
    return r;
}

BatchKey RetainedCanvas::KeyFor(bool textured, std::uint32_t texture, bool glyphs) const {
    BatchKey key;
    key.textured = textured;
    key.texture = texture;
    key.glyphs = glyphs;
    key.blend = state_.blend;
    key.lineWidth = textured ? 1.0f : state_.lineWidth;
    key.scissor = Scissor(true);
    key.rgba[0] = ToByte(state_.r);
    key.rgba[1] = ToByte(state_.g);
    key.rgba[2] = ToByte(state_.b);
    key.rgba[3] = AlphaByte(state_.alpha);
    return key;
}

const BatchKey& RetainedCanvas::PlainKey() {
    const DrawState& s = state_;
    const DrawState& f = plainFrom_;
    if (!plainKnown_ || s.r != f.r || s.g != f.g || s.b != f.b || !(s.alpha == f.alpha) || s.blend != f.blend ||
        !(s.lineWidth == f.lineWidth) || !(s.viewport == f.viewport) || !(s.clip == f.clip)) {
        plainKey_ = KeyFor(false, 0, false);
        plainFrom_ = s;
        plainKnown_ = true;
    }
    return plainKey_;
}

bool RetainedCanvas::Untransformed() const {
    const DrawState& s = state_;
    return s.originX == 0 && s.originY == 0 && s.handleX == 0 && s.handleY == 0 && s.scaleX == 1 &&
           s.scaleY == 1 && s.rotation == 0;
}

RetainedCanvas::Point RetainedCanvas::Map(float anchorX, float anchorY, float dx, float dy) const {
    const DrawState& s = state_;
    if (Untransformed()) return Point{anchorX + dx, anchorY + dy};
    const float lx = (dx - s.handleX) * s.scaleX, ly = (dy - s.handleY) * s.scaleY;
    const float radians = s.rotation * kPi / 180.0f;
    const float c = std::cos(radians), sn = std::sin(radians);
    return Point{anchorX + s.originX + c * lx - sn * ly, anchorY + s.originY + sn * lx + c * ly};
}

void RetainedCanvas::AddQuad(std::vector<float>& out, Point a, Point b, Point c, Point d) {
    const size_t at = out.size();
    out.resize(at + 12);
    float* v = out.data() + at;
    for (const Point& p : {a, b, c, a, c, d}) {
        *v++ = p.x;
        *v++ = p.y;
    }
}

void RetainedCanvas::BeginTextured(std::uint32_t texture, bool glyphs) { list_.Begin(KeyFor(true, texture, glyphs)); }

void RetainedCanvas::AddTexturedQuad(float anchorX, float anchorY, float x0, float y0, float x1, float y1, float u0,
                                     float v0, float u1, float v1) {
    const Point a = Map(anchorX, anchorY, x0, y0), b = Map(anchorX, anchorY, x1, y0);
    const Point c = Map(anchorX, anchorY, x1, y1), d = Map(anchorX, anchorY, x0, y1);
    const float corners[6][4] = {{a.x, a.y, u0, v0}, {b.x, b.y, u1, v0}, {c.x, c.y, u1, v1},
                                 {a.x, a.y, u0, v0}, {c.x, c.y, u1, v1}, {d.x, d.y, u0, v1}};
    for (const auto& v : corners) list_.textured.insert(list_.textured.end(), v, v + 4);
}

// ---------------- drawing ----------------

void RetainedCanvas::Cls() {
    const unsigned char rgb[3] = {ToByte(state_.clsR), ToByte(state_.clsG), ToByte(state_.clsB)};
    list_.AddClear(Scissor(false), rgb);
}

void RetainedCanvas::DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
    if (!Finite(x1, y1) || !Finite(x2, y2)) return;
    list_.Begin(PlainKey());
    // Window positions in double precision: without a transformation the far end is taken as
    // given, not rebuilt from a difference that loses bits when the ends lie far apart. Lines run
    // through pixel centres.
    Segment line{double(x1) + 0.5, double(y1) + 0.5, double(x2) + 0.5, double(y2) + 0.5};
    if (!Untransformed()) {
        const Point a = Map(x1, y1, 0, 0), b = Map(x1, y1, x2 - x1, y2 - y1);
        line = Segment{double(a.x) + 0.5, double(a.y) + 0.5, double(b.x) + 0.5, double(b.y) + 0.5};
    }
    const double endX = line.x2, endY = line.y2;
    // Only the part within reach of the scissor rectangle is handed over. The margin covers the
    // line's width and its smoothed edge, so the pixels inside are the same as for the whole line.
    const BatchKey& key = list_.OpenKey();
    const Rect& s = key.scissor;
    const double margin = std::max(1.0f, key.lineWidth) + 2.0;
    const ClipBox box{s.x - margin, s.y - margin, double(s.x) + s.w + margin, double(s.y) + s.h + margin};
    const bool inside = line.x1 >= box.left && line.x1 <= box.right && line.y1 >= box.top && line.y1 <= box.bottom &&
                        endX >= box.left && endX <= box.right && endY >= box.top && endY <= box.bottom;
    if (!inside && !ClipSegment(line, box)) return;
    // A curve is thousands of these a frame, recorded even when nothing is drawn: one size check
    // for the four numbers, not four.
    std::vector<float>& lines = list_.lines;
    const size_t at = lines.size();
    lines.resize(at + 4);
    float* v = lines.data() + at;
    v[0] = float(line.x1), v[1] = float(line.y1), v[2] = float(line.x2), v[3] = float(line.y2);
    if (lastPixel && line.x2 == endX && line.y2 == endY) {
        // The pixel that contains the end point, whole. An end that was cut lies beyond the
        // scissor rectangle, and so does its pixel.
        std::vector<float>& pixels = list_.pixels;
        const size_t p = pixels.size();
        pixels.resize(p + 2);
        pixels[p] = float(std::floor(endX));
        pixels[p + 1] = float(std::floor(endY));
    }
}

void RetainedCanvas::DrawRect(float x, float y, float w, float h) {
    if (!Finite(x, y) || !Finite(w, h) || w == 0 || h == 0) return;
    list_.Begin(PlainKey());
    AddQuad(list_.triangles, Map(x, y, 0, 0), Map(x, y, w, 0), Map(x, y, w, h), Map(x, y, 0, h));
}

void RetainedCanvas::DrawText(const std::string& utf8, float x, float y) {
    if (utf8.empty() || !Finite(x, y)) return;
    const GlyphFont& font = CurrentFont();
    // Alpha-blended text at whole pixels goes to the layers: each glyph's image lands texel for
    // pixel there, as the atlas would put it.
    if (Untransformed() && state_.blend == ALPHABLEND && x == std::floor(x) && y == std::floor(y) &&
        std::fabs(x) < kLayeredTextReach && std::fabs(y) < kLayeredTextReach) {
        BatchKey key = PlainKey();
        key.glyphs = true;
        list_.Begin(key);
        int pen = int(x);
        for (char32_t c : plat::utf8::Decode(utf8)) {
            const Glyph& g = font.Find(c);
            if (g.width > 0 && g.height > 0 && g.coverage.size() >= size_t(g.width) * g.height)
                list_.glyphs.push_back(PlacedGlyph{&g, font.Id(), std::int32_t(c), pen + g.left, int(y) + g.top, 0});
            pen += g.advance;
        }
        return;
    }
    const FontAtlas& atlas = FontTextures(font);
    BeginTextured(atlas.texture, true);
    float pen = 0;
    for (char32_t c : plat::utf8::Decode(utf8)) {
        const Glyph& g = font.Find(c);
        if (g.width > 0 && g.height > 0) {
            const AtlasCell& cell = atlas.Cell(c);
            const float gx = pen + g.left, gy = float(g.top);
            AddTexturedQuad(x, y, gx, gy, gx + g.width, gy + g.height, cell.u0, cell.v0, cell.u1, cell.v1);
        }
        pen += g.advance;
    }
}

// ---------------- the frame ----------------

void RetainedCanvas::SubmitNow() {
    list_.Flush();
    planner_.Draw(list_, submitted_, list_.commands.size(), {Whole()}, false, *this);
    submitted_ = list_.commands.size();
    mustPresent_ = true;
}

bool RetainedCanvas::CanRepeatFrame() const {
    // Drawing already recorded this frame (in a batch still open, too), and the frames that must
    // be drawn whatever they hold (the first, those after the texture cache was dropped), take
    // the usual way.
    return list_.commands.empty() && list_.lines.empty() && list_.triangles.empty() && list_.textured.empty() &&
           list_.pixels.empty() && list_.glyphs.empty() && !mustPresent_ && forcedFrames_ <= 0;
}

std::vector<Rect> RetainedCanvas::DrawFrame(bool damaged, bool& present) {
    list_.Flush();
    for (const Command& c : list_.commands) tiles_.Add(c.area, c.fingerprint);
    const Rect window = Whole();
    std::vector<Rect> changed = tiles_.EndFrame(forcedFrames_ > 0 || mustPresent_);
    const bool kept = KeepsPicture();
    // Without a kept picture the frame is drawn whole whenever anything is to be shown.
    if (!kept && (damaged || !changed.empty())) changed.assign(1, window);
    present = mustPresent_ || damaged || !changed.empty();
    if (mustPresent_) {
        // Part of the frame was drawn already, in full: the rest follows the same way.
        planner_.Draw(list_, submitted_, list_.commands.size(), {window}, false, *this);
        planner_.KeepInk(list_, {}, true, kept);
    } else {
        planner_.Draw(list_, 0, list_.commands.size(), changed, planner_.CanClearInkOnly(list_), *this);
        planner_.KeepInk(list_, changed, changed.size() == 1 && changed[0] == window, kept);
    }
    // A window that lost its content gets all of it back.
    if (damaged) changed.assign(1, window);
    if (forcedFrames_ > 0) --forcedFrames_;
    list_.Clear();
    submitted_ = 0;
    mustPresent_ = false;
    return changed;
}

}  // namespace gfx
