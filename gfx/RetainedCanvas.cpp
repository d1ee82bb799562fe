#include "gfx/RetainedCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/LineClip.h"
#include "platform/Utf8.h"

namespace gfx {

namespace {

// The layer atlas: at least this wide (as wide as the window when that is wider), and at most
// this high; a frame whose layers need more draws them in parts.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMostRows = 1024;
// The side of the squares the window is compared in.
constexpr int kTileSide = 25;
// Text further than this from the window is drawn textured (whole-pixel positions stay ints).
constexpr float kLayeredTextReach = 1e6f;
// A grab larger than this on either side is refused rather than allocated.
constexpr int kMaxGrabSide = 16384;
// Copies of images and fonts' glyph textures are forgotten, all at once between frames, when
// more than this many have piled up (the program draws a few skin images and two fonts).
constexpr size_t kMostImages = 512;
constexpr size_t kMostFonts = 16;

unsigned char ToByte(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }
unsigned char AlphaByte(float a) {
    if (!(a > 0)) return 0;  // also NaN
    if (a >= 1) return 255;
    return static_cast<unsigned char>(std::lround(a * 255.0f));
}

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

RetainedCanvas::RetainedCanvas(Executor& executor, plat::FramePacer* pacer)
    : RetainedCanvas(executor, executor.Traits(), pacer) {}

RetainedCanvas::RetainedCanvas(Executor& executor, const ExecutorTraits& traits, plat::FramePacer* pacer)
    : Canvas(traits.width, traits.height),
      executor_(executor),
      traits_(traits),
      pacer_(pacer),
      execute_([this](const DrawingPlan& part) { executor_.Execute(list_, part); }),
      tiles_(traits.width, traits.height, kTileSide),
      planner_(Rect{0, 0, traits.width, traits.height}, std::max(kAtlasWidth, traits.width), kAtlasMostRows) {}

// ---------------- state ----------------

float RetainedCanvas::LineWidth(float width) const {
    const float narrowest = traits_.narrowestLine > 0 ? traits_.narrowestLine : 1;
    const float widest = std::max(traits_.widestLine, narrowest);
    if (!(width > 0)) width = narrowest;
    return std::clamp(width, narrowest, widest);
}

Rect RetainedCanvas::Scissor(bool withClip) const {
    Rect r = Intersect(state_.viewport, Whole());
    if (withClip && state_.clip.w >= 0) r = Intersect(r, state_.clip);
    return r;
}

BatchKey RetainedCanvas::KeyFor(std::uint64_t texture, bool smooth, bool glyphs) const {
    BatchKey key;
    key.texture = texture;
    key.smooth = smooth;
    key.glyphs = glyphs;
    key.lineWidth = texture ? 1.0f : LineWidth(state_.lineWidth);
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
    if (!plainKnown_ || s.r != f.r || s.g != f.g || s.b != f.b || !(s.alpha == f.alpha) ||
        !(s.lineWidth == f.lineWidth) || !(s.viewport == f.viewport) || !(s.clip == f.clip)) {
        plainKey_ = KeyFor(0, false, false);
        plainFrom_ = s;
        plainKnown_ = true;
    }
    return plainKey_;
}

void RetainedCanvas::BeginTextured(const Image& texture, bool smooth, bool glyphs) {
    list_.Begin(KeyFor(texture.id, smooth, glyphs), &texture);
}

void RetainedCanvas::AddTexturedQuad(float anchorX, float anchorY, float x0, float y0, float x1, float y1, float u0,
                                     float v0, float u1, float v1) {
    list_.textured.push_back(
        TexturedQuad{Quad{anchorX + x0, anchorY + y0, anchorX + x1, anchorY + y1}, Quad{u0, v0, u1, v1}});
}

const Image& RetainedCanvas::Keep(const Image& image) {
    if (image.id != 0) {
        auto found = images_.find(image.id);
        if (found != images_.end()) return found->second;
        return images_.emplace(image.id, image).first->second;
    }
    // Without an id nothing tells this image from the last one drawn: it is a new one each time.
    Image copy = image;
    copy.id = Image::NextId();
    const std::uint64_t id = copy.id;
    return images_.emplace(id, std::move(copy)).first->second;
}

const GlyphAtlas& RetainedCanvas::FontTexture(const GlyphFont& font) {
    auto found = fontTextures_.find(font.Id());
    if (found != fontTextures_.end()) return found->second;
    return fontTextures_.emplace(font.Id(), MakeGlyphAtlas(font)).first->second;
}

void RetainedCanvas::PruneTextures() {
    // The executor is handed each image whenever it is drawn, so a copy forgotten here is only
    // made again; ids are never reused, so its cache by id stays right.
    if (images_.size() > kMostImages) images_.clear();
    if (fontTextures_.size() > kMostFonts) fontTextures_.clear();
}

// ---------------- drawing ----------------

void RetainedCanvas::Cls() {
    const unsigned char rgb[3] = {ToByte(state_.clsR), ToByte(state_.clsG), ToByte(state_.clsB)};
    list_.AddClear(Scissor(false), rgb);
}

void RetainedCanvas::DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
    if (!Finite(x1, y1) || !Finite(x2, y2)) return;
    list_.Begin(PlainKey());
    // Window positions in double precision: the far end is taken as given, not rebuilt from a
    // difference that loses bits when the ends lie far apart. Lines run through pixel centres.
    Segment line{double(x1) + 0.5, double(y1) + 0.5, double(x2) + 0.5, double(y2) + 0.5};
    const double endX = line.x2, endY = line.y2;
    // Only the part within reach of the scissor rectangle is recorded. The margin covers the
    // line's width and its smoothed edge, so the pixels inside are the same as for the whole line.
    const BatchKey& key = list_.OpenKey();
    const Rect& s = key.scissor;
    const double margin = std::max(1.0f, key.lineWidth) + 2.0;
    const ClipBox box{s.x - margin, s.y - margin, double(s.x) + s.w + margin, double(s.y) + s.h + margin};
    const bool inside = line.x1 >= box.left && line.x1 <= box.right && line.y1 >= box.top && line.y1 <= box.bottom &&
                        endX >= box.left && endX <= box.right && endY >= box.top && endY <= box.bottom;
    if (!inside && !ClipSegment(line, box)) return;
    list_.lines.push_back(LineSegment{float(line.x1), float(line.y1), float(line.x2), float(line.y2)});
    // The pixel that contains the end point, whole. An end that was cut lies beyond the scissor
    // rectangle, and so does its pixel.
    if (lastPixel && line.x2 == endX && line.y2 == endY)
        list_.pixels.push_back(EndPixel{std::int32_t(std::floor(endX)), std::int32_t(std::floor(endY))});
}

void RetainedCanvas::DrawRect(float x, float y, float w, float h) {
    if (!Finite(x, y) || !Finite(w, h) || w == 0 || h == 0) return;
    list_.Begin(PlainKey());
    list_.rects.push_back(Quad{x, y, x + w, y + h});
}

void RetainedCanvas::DrawText(const std::string& utf8, float x, float y) {
    if (utf8.empty() || !Finite(x, y)) return;
    const GlyphFont& font = CurrentFont();
    // Text at whole pixels goes to the layers: each glyph's image lands texel for pixel there, as
    // the glyph texture would put it.
    if (x == std::floor(x) && y == std::floor(y) && std::fabs(x) < kLayeredTextReach &&
        std::fabs(y) < kLayeredTextReach) {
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
    // Elsewhere (the grid's labels of a zoomed view fall between pixels) from the font's texture,
    // sampled as the font says: filtered, or by nearest texel.
    const GlyphAtlas& atlas = FontTexture(font);
    BeginTextured(atlas.texels, atlas.smooth, true);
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

void RetainedCanvas::DrawImageRect(const Image& image, Rect src, float x, float y, float w, float h) {
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return;
    if (!Finite(x, y) || !Finite(w, h) || w == 0 || h == 0) return;
    src = Intersect(src, Rect{0, 0, image.width, image.height});
    if (src.Empty()) return;
    BeginTextured(Keep(image), false, false);
    const float iw = float(image.width), ih = float(image.height);
    AddTexturedQuad(x, y, 0, 0, w, h, src.x / iw, src.y / ih, (src.x + src.w) / iw, (src.y + src.h) / ih);
}

// ---------------- the frame ----------------

void RetainedCanvas::SubmitNow() {
    list_.Flush();
    planner_.Draw(list_, submitted_, list_.commands.size(), {Whole()}, false, execute_);
    submitted_ = list_.commands.size();
    mustPresent_ = true;
}

Image RetainedCanvas::GrabPixmap(int x, int y, int w, int h) {
    // The picture must hold this frame as drawn so far, not an older one.
    SubmitNow();
    Image image;
    if (w <= 0 || h <= 0 || w > kMaxGrabSide || h > kMaxGrabSide) return image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    image.id = Image::NextId();
    const Rect inside = Intersect(Rect{x, y, w, h}, Whole());
    if (!inside.Empty()) {
        const std::vector<std::uint8_t> rows = executor_.ReadPixels(inside);
        if (rows.size() == static_cast<size_t>(inside.w) * inside.h * 4)
            for (int r = 0; r < inside.h; ++r)
                std::memcpy(&image.rgba[(static_cast<size_t>(inside.y - y + r) * w + (inside.x - x)) * 4],
                            &rows[static_cast<size_t>(r) * inside.w * 4], static_cast<size_t>(inside.w) * 4);
    }
    // The window has no transparency: what was read is what is seen.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

void RetainedCanvas::Flip(int sync) {
    bool present = false;
    const std::vector<Rect> shown = DrawFrame(executor_.Damaged(), present);
    if (sync == -1 && pacer_) pacer_->Pace();
    if (present) executor_.Present(shown);
    PruneTextures();
}

bool RetainedCanvas::RepeatFrame(int sync) {
    // Drawing already recorded this frame (in a batch still open, too), and the first frame, take
    // the usual way.
    if (!list_.Empty() || mustPresent_) return false;
    // A window that lost its content gets it back from the kept picture; a swapped one has
    // nothing kept to show, so the frame is drawn again.
    const bool damaged = executor_.Damaged();
    if (damaged && !traits_.keepsPicture) return false;
    if (sync == -1 && pacer_) pacer_->Pace();
    if (damaged) executor_.Present({Whole()});
    return true;
}

std::vector<Rect> RetainedCanvas::DrawFrame(bool damaged, bool& present) {
    list_.Flush();
    for (const Command& c : list_.commands) tiles_.Add(c.area, c.fingerprint);
    const Rect window = Whole();
    std::vector<Rect> changed = tiles_.EndFrame(mustPresent_);
    const bool kept = traits_.keepsPicture;
    // Without a kept picture the frame is drawn whole whenever anything is to be shown.
    if (!kept && (damaged || !changed.empty())) changed.assign(1, window);
    present = mustPresent_ || damaged || !changed.empty();
    if (mustPresent_) {
        // Part of the frame was drawn already, in full: the rest follows the same way.
        planner_.Draw(list_, submitted_, list_.commands.size(), {window}, false, execute_);
        planner_.KeepInk(list_, {}, true, kept);
    } else {
        planner_.Draw(list_, 0, list_.commands.size(), changed, planner_.CanClearInkOnly(list_), execute_);
        planner_.KeepInk(list_, changed, changed.size() == 1 && changed[0] == window, kept);
    }
    // A window that lost its content gets all of it back.
    if (damaged) changed.assign(1, window);
    list_.Clear();
    submitted_ = 0;
    mustPresent_ = false;
    return changed;
}

}  // namespace gfx
