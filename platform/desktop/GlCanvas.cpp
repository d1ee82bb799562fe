#include "platform/desktop/GlCanvas.h"
#include "platform/Utf8.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "gfx/LineClip.h"
#include "gfx/Rect.h"
#include "platform/desktop/ScreenDamage.h"

namespace plat {


namespace {

constexpr float kPi = 3.14159265358979f;
// The layer atlas: at least this wide (as wide as the window when that is wider), and at most
// this high; a frame whose layers need more draws them in parts.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMostRows = 1024;
// The side of the squares the window is compared in.
constexpr int kTileSide = 25;
// Text further than this from the window is left to OpenGL (whole-pixel positions stay ints).
constexpr float kLayeredTextReach = 1e6f;
// A grab larger than this on either side is refused rather than allocated.
constexpr int kMaxGrabSide = 16384;

unsigned char ToByte(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }
unsigned char AlphaByte(float a) {
    if (!(a > 0)) return 0;  // also NaN
    if (a >= 1) return 255;
    return static_cast<unsigned char>(std::lround(a * 255.0f));
}

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

// Any change to the window itself (exposed, shown, restored, moved, focus gained or lost) may have
// lost its content or changes what the panel shows.
int WatchWindowEvents(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) MarkScreenDamaged();
    return 0;
}

// The smallest rectangle of whole pixels around the points of vertices[from, end), `stride` floats
// apart, grown by `margin` on every side.
struct Bounds {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    void Add(const std::vector<float>& vertices, size_t from, size_t end, size_t stride, double margin) {
        for (size_t i = from; i + 1 < end; i += stride) {
            left = std::min(left, vertices[i] - margin);
            right = std::max(right, vertices[i] + margin);
            top = std::min(top, vertices[i + 1] - margin);
            bottom = std::max(bottom, vertices[i + 1] + margin);
        }
    }
    gfx::Rect Within(const gfx::Rect& scissor) const {
        if (!(left <= right && top <= bottom)) return gfx::Rect{};
        const double x0 = std::max<double>(std::floor(left), scissor.x);
        const double y0 = std::max<double>(std::floor(top), scissor.y);
        const double x1 = std::min<double>(std::ceil(right), double(scissor.x) + scissor.w);
        const double y1 = std::min<double>(std::ceil(bottom), double(scissor.y) + scissor.h);
        if (x1 <= x0 || y1 <= y0) return gfx::Rect{};
        return gfx::Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    }
};

template <typename T>
std::uint64_t FingerprintOf(const std::vector<T>& data, size_t from, size_t end, std::uint64_t seed) {
    return end > from ? gfx::Fingerprint(data.data() + from, (end - from) * sizeof(T), seed) : seed;
}

// Mesa's GLX copies a part of the back buffer to the window without swapping. The back buffer
// then never loses its content: it is the picture kept between frames, drawn in part and shown in
// part. nullptr where the driver lacks it; then every changed frame is drawn whole and swapped.
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
CopySubBuffer FindCopySubBuffer() {
    Display* display = glXGetCurrentDisplay();
    const char* extensions = display ? glXQueryExtensionsString(display, DefaultScreen(display)) : nullptr;
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return nullptr;
    return reinterpret_cast<CopySubBuffer>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
}

}  // namespace

bool GlCanvas::BatchKey::operator==(const BatchKey& o) const {
    return textured == o.textured && texture == o.texture && glyphs == o.glyphs && blend == o.blend &&
           lineWidth == o.lineWidth && scissor == o.scissor && std::memcmp(rgba, o.rgba, 4) == 0;
}

void GlCanvas::Frame::Clear() {
    commands.clear();
    lines.clear();
    triangles.clear();
    textured.clear();
    pixels.clear();
    glyphs.clear();
}

GlCanvas::GlCanvas(Window& window, Clock& clock, int refreshHz)
    : gfx::Canvas(window.Width(), window.Height()), window_(window), pacer_(clock, refreshHz),
      atlas_(std::max(kAtlasWidth, window.Width()), kAtlasMostRows), tiles_(window.Width(), window.Height(), kTileSide) {
    copySubBuffer_ = FindCopySubBuffer();
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, Width(), Height(), 0, -1, 1);  // y downward, one unit per pixel
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_LINE_SMOOTH);
    glPointSize(1);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    SDL_AddEventWatch(WatchWindowEvents, nullptr);
    damageSeen_ = ScreenDamageCount();
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_SMOOTH_LINE_WIDTH_RANGE, range);
    lineWidthMin_ = range[0] > 0 ? range[0] : 1;
    lineWidthMax_ = std::max(range[1], lineWidthMin_);

    // The first frame starts black rather than with whatever the driver left in the buffer.
    SetScissor(gfx::Rect{0, 0, Width(), Height()});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

GlCanvas::~GlCanvas() {
    SDL_DelEventWatch(WatchWindowEvents, nullptr);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

// ---------------- state ----------------

gfx::Rect GlCanvas::Scissor(bool withClip) const {
    gfx::Rect r = gfx::Intersect(state_.viewport, gfx::Rect{0, 0, Width(), Height()});
    if (withClip && state_.clip.w >= 0) r = gfx::Intersect(r, state_.clip);
    return r;
}

void GlCanvas::SetScissor(const gfx::Rect& r) {
    // OpenGL counts rows from the bottom of the window.
    glScissor(r.x, Height() - (r.y + r.h), r.w, r.h);
}

GlCanvas::BatchKey GlCanvas::KeyFor(bool textured, GLuint texture, bool glyphs) const {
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

const GlCanvas::BatchKey& GlCanvas::PlainKey() {
    const gfx::DrawState& s = state_;
    const gfx::DrawState& f = plainFrom_;
    if (!plainKnown_ || s.r != f.r || s.g != f.g || s.b != f.b || !(s.alpha == f.alpha) || s.blend != f.blend ||
        !(s.lineWidth == f.lineWidth) || !(s.viewport == f.viewport) || !(s.clip == f.clip)) {
        plainKey_ = KeyFor(false, 0, false);
        plainFrom_ = s;
        plainKnown_ = true;
    }
    return plainKey_;
}

void GlCanvas::Begin(const BatchKey& key) {
    if (!(key == key_)) {
        Flush();
        key_ = key;
    }
}

void GlCanvas::ApplyState(const BatchKey& key) {
    const bool known = stateKnown_;
    const BatchKey was = applied_;
    stateKnown_ = true;
    applied_ = key;
    if (!known || !(was.scissor == key.scissor)) SetScissor(key.scissor);
    if (!known || std::memcmp(was.rgba, key.rgba, 4) != 0) glColor4ub(key.rgba[0], key.rgba[1], key.rgba[2], key.rgba[3]);
    if (!known || was.lineWidth != key.lineWidth) glLineWidth(GlLineWidth(key.lineWidth));
    if (known && was.blend == key.blend && was.glyphs == key.glyphs) return;

    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    int blend = key.blend;
    // Without blending a glyph would be drawn as its whole box; it keeps its shape as a mask.
    if (key.glyphs && blend == gfx::SOLIDBLEND) blend = gfx::MASKBLEND;
    switch (blend) {
        case gfx::MASKBLEND:
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GEQUAL, 0.5f);
            break;
        case gfx::ALPHABLEND:
            // The framebuffer's own alpha is accumulated separately so that it stays opaque.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case kPremultipliedBlend:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case gfx::LIGHTBLEND:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case gfx::SHADEBLEND:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
        default:  // SOLIDBLEND and unknown modes: the colour replaces what is there
            break;
    }
}

void GlCanvas::Flush() {
    if (frame_.lines.size() == batchLines_ && frame_.triangles.size() == batchTriangles_ &&
        frame_.textured.size() == batchTextured_ && frame_.pixels.size() == batchPixels_ &&
        frame_.glyphs.size() == batchGlyphs_)
        return;
    Command command;
    command.key = key_;
    command.lineFrom = batchLines_;
    command.lineEnd = batchLines_ = frame_.lines.size();
    command.triangleFrom = batchTriangles_;
    command.triangleEnd = batchTriangles_ = frame_.triangles.size();
    command.texturedFrom = batchTextured_;
    command.texturedEnd = batchTextured_ = frame_.textured.size();
    command.pixelFrom = batchPixels_;
    command.pixelEnd = batchPixels_ = frame_.pixels.size();
    command.glyphFrom = batchGlyphs_;
    command.glyphEnd = batchGlyphs_ = frame_.glyphs.size();
    Describe(command);
    command.layered = InLayer(command);
    frame_.commands.push_back(command);
}

void GlCanvas::Describe(Command& c) const {
    const BatchKey& k = c.key;
    std::uint64_t h = gfx::Fingerprint(&c.clear, sizeof c.clear);
    const int key[] = {k.textured, int(k.texture), k.glyphs, k.blend, k.scissor.x, k.scissor.y, k.scissor.w,
                       k.scissor.h, k.rgba[0], k.rgba[1], k.rgba[2], k.rgba[3]};
    h = gfx::Fingerprint(key, sizeof key, h);
    h = gfx::Fingerprint(&k.lineWidth, sizeof k.lineWidth, h);
    if (c.clear) {
        c.area = k.scissor;
        c.fingerprint = h;
        return;
    }
    // Which of the arrays each range is in matters too: the sizes are part of the fingerprint.
    const size_t sizes[] = {c.lineEnd - c.lineFrom, c.triangleEnd - c.triangleFrom, c.pixelEnd - c.pixelFrom,
                            c.texturedEnd - c.texturedFrom, c.glyphEnd - c.glyphFrom};
    h = gfx::Fingerprint(sizes, sizeof sizes, h);
    h = FingerprintOf(frame_.lines, c.lineFrom, c.lineEnd, h);
    h = FingerprintOf(frame_.triangles, c.triangleFrom, c.triangleEnd, h);
    h = FingerprintOf(frame_.pixels, c.pixelFrom, c.pixelEnd, h);
    h = FingerprintOf(frame_.textured, c.texturedFrom, c.texturedEnd, h);
    c.fingerprint = FingerprintOf(frame_.glyphs, c.glyphFrom, c.glyphEnd, h);
    Bounds b;
    // A line reaches half its width and its smoothed edge beyond its centre line.
    b.Add(frame_.lines, c.lineFrom, c.lineEnd, 2, std::max(1.0f, k.lineWidth) / 2.0 + 2.0);
    b.Add(frame_.triangles, c.triangleFrom, c.triangleEnd, 2, 1.0);
    b.Add(frame_.pixels, c.pixelFrom, c.pixelEnd, 2, 2.0);
    b.Add(frame_.textured, c.texturedFrom, c.texturedEnd, 4, 1.0);
    for (size_t i = c.glyphFrom; i < c.glyphEnd; ++i) {
        const Frame::PlacedGlyph& g = frame_.glyphs[i];
        b.left = std::min<double>(b.left, g.x - 1), b.top = std::min<double>(b.top, g.y - 1);
        b.right = std::max<double>(b.right, double(g.x) + g.glyph->width + 1);
        b.bottom = std::max<double>(b.bottom, double(g.y) + g.glyph->height + 1);
    }
    c.area = b.Within(k.scissor);
}

float GlCanvas::GlLineWidth(float width) const {
    if (!(width > 0)) width = lineWidthMin_;
    return std::clamp(width, lineWidthMin_, lineWidthMax_);
}

void GlCanvas::Submit() {
    SubmitCommands(submitted_, frame_.commands.size(), {gfx::Rect{0, 0, Width(), Height()}});
    submitted_ = frame_.commands.size();
}

void GlCanvas::SubmitNow() {
    Flush();
    Submit();
    mustPresent_ = true;
}

// Within one batch every call has the same colour, alpha, blend and clip. Drawing the same
// colour in any order gives the same pixels under each blend mode (each pixel ends as that
// colour mixed with what was there by the product of the coverages), so the rectangles of a
// batch are drawn before its lines without changing the picture.
void GlCanvas::SubmitCommand(const Command& c, const gfx::Rect& limit) {
    BatchKey key = c.key;
    key.scissor = gfx::Intersect(key.scissor, limit);
    if (key.scissor.w <= 0 || key.scissor.h <= 0) return;
    if (c.clear) {
        if (!stateKnown_ || !(applied_.scissor == key.scissor)) SetScissor(key.scissor);
        applied_.scissor = key.scissor;
        glClearColor(key.rgba[0] / 255.0f, key.rgba[1] / 255.0f, key.rgba[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    ApplyState(key);
    if (c.texturedEnd > c.texturedFrom) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, c.key.texture);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        const float* v = frame_.textured.data() + c.texturedFrom;
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), v);
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), v + 2);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((c.texturedEnd - c.texturedFrom) / 4));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    if (c.triangleEnd > c.triangleFrom) {
        glVertexPointer(2, GL_FLOAT, 0, frame_.triangles.data() + c.triangleFrom);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((c.triangleEnd - c.triangleFrom) / 2));
    }
    if (c.pixelEnd > c.pixelFrom) {
        // A one-pixel point that is not smoothed lights exactly the pixel its centre lies in, at
        // full strength: the same as a 1-by-1 rectangle there, for one vertex instead of six.
        pixelQuads_.resize(c.pixelEnd - c.pixelFrom);
        for (size_t i = c.pixelFrom; i < c.pixelEnd; ++i) pixelQuads_[i - c.pixelFrom] = frame_.pixels[i] + 0.5f;
        glVertexPointer(2, GL_FLOAT, 0, pixelQuads_.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(pixelQuads_.size() / 2));
    }
    if (c.lineEnd > c.lineFrom) {
        glVertexPointer(2, GL_FLOAT, 0, frame_.lines.data() + c.lineFrom);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>((c.lineEnd - c.lineFrom) / 2));
    }
}

bool GlCanvas::Untransformed() const {
    const gfx::DrawState& s = state_;
    return s.originX == 0 && s.originY == 0 && s.handleX == 0 && s.handleY == 0 && s.scaleX == 1 &&
           s.scaleY == 1 && s.rotation == 0;
}

GlCanvas::Point GlCanvas::Map(float anchorX, float anchorY, float dx, float dy) const {
    const gfx::DrawState& s = state_;
    if (Untransformed()) return Point{anchorX + dx, anchorY + dy};
    const float lx = (dx - s.handleX) * s.scaleX, ly = (dy - s.handleY) * s.scaleY;
    const float radians = s.rotation * kPi / 180.0f;
    const float c = std::cos(radians), sn = std::sin(radians);
    return Point{anchorX + s.originX + c * lx - sn * ly, anchorY + s.originY + sn * lx + c * ly};
}

void GlCanvas::AddQuad(std::vector<float>& out, Point a, Point b, Point c, Point d) {
    const size_t at = out.size();
    out.resize(at + 12);
    float* v = out.data() + at;
    for (const Point& p : {a, b, c, a, c, d}) {
        *v++ = p.x;
        *v++ = p.y;
    }
}

void GlCanvas::AddTexturedQuad(float anchorX, float anchorY, float x0, float y0, float x1, float y1,
                               float u0, float v0, float u1, float v1) {
    const Point a = Map(anchorX, anchorY, x0, y0), b = Map(anchorX, anchorY, x1, y0);
    const Point c = Map(anchorX, anchorY, x1, y1), d = Map(anchorX, anchorY, x0, y1);
    const float corners[6][4] = {{a.x, a.y, u0, v0}, {b.x, b.y, u1, v0}, {c.x, c.y, u1, v1},
                                 {a.x, a.y, u0, v0}, {c.x, c.y, u1, v1}, {d.x, d.y, u0, v1}};
    for (const auto& v : corners) frame_.textured.insert(frame_.textured.end(), v, v + 4);
}

// ---------------- drawing ----------------

void GlCanvas::Cls() {
    Flush();
    Command clear;
    clear.clear = true;
    clear.key.scissor = Scissor(false);
    clear.key.rgba[0] = ToByte(state_.clsR);
    clear.key.rgba[1] = ToByte(state_.clsG);
    clear.key.rgba[2] = ToByte(state_.clsB);
    clear.lineFrom = clear.lineEnd = batchLines_;
    clear.triangleFrom = clear.triangleEnd = batchTriangles_;
    clear.texturedFrom = clear.texturedEnd = batchTextured_;
    clear.pixelFrom = clear.pixelEnd = batchPixels_;
    clear.glyphFrom = clear.glyphEnd = batchGlyphs_;
    Describe(clear);
    frame_.commands.push_back(clear);
}

void GlCanvas::DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
    if (!Finite(x1, y1) || !Finite(x2, y2)) return;
    Begin(PlainKey());
    // Window positions in double precision: without a transformation the far end is taken as
    // given, not rebuilt from a difference that loses bits when the ends lie far apart. Lines run
    // through pixel centres (see the header).
    gfx::Segment line{double(x1) + 0.5, double(y1) + 0.5, double(x2) + 0.5, double(y2) + 0.5};
    if (!Untransformed()) {
        const Point a = Map(x1, y1, 0, 0), b = Map(x1, y1, x2 - x1, y2 - y1);
        line = gfx::Segment{double(a.x) + 0.5, double(a.y) + 0.5, double(b.x) + 0.5, double(b.y) + 0.5};
    }
    const double endX = line.x2, endY = line.y2;
    // Only the part within reach of the scissor rectangle is handed over. The margin covers the
    // line's width and its smoothed edge, so the pixels inside are the same as for the whole line.
    const gfx::Rect& s = key_.scissor;
    const double margin = std::max(1.0f, key_.lineWidth) + 2.0;
    const gfx::ClipBox box{s.x - margin, s.y - margin, double(s.x) + s.w + margin, double(s.y) + s.h + margin};
    const bool inside = line.x1 >= box.left && line.x1 <= box.right && line.y1 >= box.top && line.y1 <= box.bottom &&
                        endX >= box.left && endX <= box.right && endY >= box.top && endY <= box.bottom;
    if (!inside && !gfx::ClipSegment(line, box)) return;
    // A curve is thousands of these a frame, recorded even when nothing is drawn: one size
    // check for the four numbers, not four.
    const size_t at = frame_.lines.size();
    frame_.lines.resize(at + 4);
    float* v = frame_.lines.data() + at;
    v[0] = float(line.x1), v[1] = float(line.y1), v[2] = float(line.x2), v[3] = float(line.y2);
    if (lastPixel && line.x2 == endX && line.y2 == endY) {
        // The pixel that contains the end point, whole. An end that was cut lies beyond the
        // scissor rectangle, and so does its pixel.
        const size_t p = frame_.pixels.size();
        frame_.pixels.resize(p + 2);
        frame_.pixels[p] = float(std::floor(endX));
        frame_.pixels[p + 1] = float(std::floor(endY));
    }
}

void GlCanvas::DrawRect(float x, float y, float w, float h) {
    if (!Finite(x, y) || !Finite(w, h) || w == 0 || h == 0) return;
    Begin(PlainKey());
    AddQuad(frame_.triangles, Map(x, y, 0, 0), Map(x, y, w, 0), Map(x, y, w, h), Map(x, y, 0, h));
}

void GlCanvas::DrawText(const std::string& utf8, float x, float y) {
    if (utf8.empty() || !Finite(x, y)) return;
    const gfx::GlyphFont& font = CurrentFont();
    // Alpha-blended text at whole pixels goes to the layers: each glyph's image lands texel for
    // pixel there, as the atlas would put it.
    if (Untransformed() && state_.blend == gfx::ALPHABLEND && x == std::floor(x) && y == std::floor(y) &&
        std::fabs(x) < kLayeredTextReach && std::fabs(y) < kLayeredTextReach) {
        BatchKey key = PlainKey();
        key.glyphs = true;
        Begin(key);
        int pen = int(x);
        for (char32_t c : utf8::Decode(utf8)) {
            const gfx::Glyph& g = font.Find(c);
            if (g.width > 0 && g.height > 0 && g.coverage.size() >= size_t(g.width) * g.height)
                frame_.glyphs.push_back(Frame::PlacedGlyph{&g, font.Id(), std::int32_t(c), pen + g.left,
                                                           int(y) + g.top, 0});
            pen += g.advance;
        }
        return;
    }
    const FontAtlas& atlas = textures_.Atlas(font);
    Begin(KeyFor(true, atlas.texture, true));
    float pen = 0;
    for (char32_t c : utf8::Decode(utf8)) {
        const gfx::Glyph& g = font.Find(c);
        if (g.width > 0 && g.height > 0) {
            const AtlasCell& cell = atlas.Cell(c);
            const float gx = pen + g.left, gy = float(g.top);
            AddTexturedQuad(x, y, gx, gy, gx + g.width, gy + g.height, cell.u0, cell.v0, cell.u1, cell.v1);
        }
        pen += g.advance;
    }
}

void GlCanvas::DrawImageRect(const gfx::Image& image, gfx::Rect src, float x, float y, float w, float h) {
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return;
    if (!Finite(x, y) || !Finite(w, h) || w == 0 || h == 0) return;
    src = gfx::Intersect(src, gfx::Rect{0, 0, image.width, image.height});
    if (src.w <= 0 || src.h <= 0) return;
    if (textures_.ImageCacheFull()) {
        SubmitNow();
        textures_.DropImages();
        // The recording of the last frame names textures that are gone, and their names may
        // come back for other images: the next frame cannot be compared with it either.
        forcedFrames_ = std::max(forcedFrames_, 2);
    }
    const GLuint texture = textures_.Texture(image);
    Begin(KeyFor(true, texture, false));
    const float iw = float(image.width), ih = float(image.height);
    AddTexturedQuad(x, y, 0, 0, w, h, src.x / iw, src.y / ih, (src.x + src.w) / iw, (src.y + src.h) / ih);
    // An image without an id lives in a scratch texture that the next such image overwrites:
    // it is drawn at once, and a recording cannot tell its content.
    if (image.id == 0) SubmitNow();
}

gfx::Image GlCanvas::GrabPixmap(int x, int y, int w, int h) {
    // The back buffer must hold this frame as drawn so far, not an older one.
    SubmitNow();
    gfx::Image image;
    if (w <= 0 || h <= 0 || w > kMaxGrabSide || h > kMaxGrabSide) return image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    image.id = gfx::Image::NextId();
    const gfx::Rect inside = gfx::Intersect(gfx::Rect{x, y, w, h}, gfx::Rect{0, 0, Width(), Height()});
    if (inside.w > 0) {
        std::vector<std::uint8_t> rows(static_cast<size_t>(inside.w) * inside.h * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(inside.x, Height() - (inside.y + inside.h), inside.w, inside.h, GL_RGBA, GL_UNSIGNED_BYTE,
                     rows.data());
        // OpenGL's rows run bottom to top.
        for (int r = 0; r < inside.h; ++r) {
            const std::uint8_t* from = &rows[static_cast<size_t>(inside.h - 1 - r) * inside.w * 4];
            std::uint8_t* to = &image.rgba[(static_cast<size_t>(inside.y - y + r) * w + (inside.x - x)) * 4];
            std::memcpy(to, from, static_cast<size_t>(inside.w) * 4);
        }
    }
    // The window has no transparency: what was read is what is seen.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

void GlCanvas::Flip(int sync) {
    Flush();
    const unsigned damage = ScreenDamageCount();
    const bool damaged = damage != damageSeen_;
    for (const Command& c : frame_.commands) tiles_.Add(c.area, c.fingerprint);
    const gfx::Rect window{0, 0, Width(), Height()};
    std::vector<gfx::Rect> changed = tiles_.EndFrame(forcedFrames_ > 0 || mustPresent_);
    // Without a kept back buffer the frame is drawn whole whenever anything is to be shown.
    if (!copySubBuffer_ && (damaged || !changed.empty())) changed.assign(1, window);
    const bool present = mustPresent_ || damaged || !changed.empty();
    if (mustPresent_) {
        // Part of the frame was drawn already, in full: the rest follows the same way.
        Submit();
        KeepInk({}, true);
    } else {
        clearInkOnly_ = inkKnown_ && !frame_.commands.empty() && IsBackground(0) &&
                        std::memcmp(frame_.commands[0].key.rgba, inkBackground_, 3) == 0;
        SubmitCommands(0, frame_.commands.size(), changed);
        clearInkOnly_ = false;
        KeepInk(changed, changed.size() == 1 && changed[0] == window);
    }
    if (sync == -1) pacer_.Pace();
    if (present) {
        if (copySubBuffer_) {
            Display* display = glXGetCurrentDisplay();
            const GLXDrawable drawable = glXGetCurrentDrawable();
            // A window that lost its content gets all of it back.
            if (damaged) changed.assign(1, window);
            // OpenGL counts rows from the bottom of the window.
            for (const gfx::Rect& r : changed) copySubBuffer_(display, drawable, r.x, Height() - (r.y + r.h), r.w, r.h);
        } else {
            window_.Swap();
        }
        damageSeen_ = damage;
    }
    if (forcedFrames_ > 0) --forcedFrames_;
    frame_.Clear();
    batchLines_ = batchTriangles_ = batchTextured_ = batchPixels_ = batchGlyphs_ = 0;
    submitted_ = 0;
    mustPresent_ = false;
}

}  // namespace plat
