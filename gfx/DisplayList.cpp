#include "gfx/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/Fingerprint.h"

namespace gfx {

namespace {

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
    Rect Within(const Rect& scissor) const {
        if (!(left <= right && top <= bottom)) return Rect{};
        const double x0 = std::max<double>(std::floor(left), scissor.x);
        const double y0 = std::max<double>(std::floor(top), scissor.y);
        const double x1 = std::min<double>(std::ceil(right), double(scissor.x) + scissor.w);
        const double y1 = std::min<double>(std::ceil(bottom), double(scissor.y) + scissor.h);
        if (x1 <= x0 || y1 <= y0) return Rect{};
        return Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    }
};

template <typename T>
std::uint64_t FingerprintOf(const std::vector<T>& data, size_t from, size_t end, std::uint64_t seed) {
    return end > from ? Fingerprint(data.data() + from, (end - from) * sizeof(T), seed) : seed;
}

}  // namespace

bool BatchKey::operator==(const BatchKey& o) const {
    return textured == o.textured && texture == o.texture && glyphs == o.glyphs && blend == o.blend &&
           lineWidth == o.lineWidth && scissor == o.scissor && std::memcmp(rgba, o.rgba, 4) == 0;
}

void DisplayList::Begin(const BatchKey& key) {
    if (!(key == key_)) {
        Flush();
        key_ = key;
    }
}

void DisplayList::Flush() {
    if (lines.size() == batchLines_ && triangles.size() == batchTriangles_ && textured.size() == batchTextured_ &&
        pixels.size() == batchPixels_ && glyphs.size() == batchGlyphs_)
        return;
    Command command;
    command.key = key_;
    command.lineFrom = batchLines_;
    command.lineEnd = batchLines_ = lines.size();
    command.triangleFrom = batchTriangles_;
    command.triangleEnd = batchTriangles_ = triangles.size();
    command.texturedFrom = batchTextured_;
    command.texturedEnd = batchTextured_ = textured.size();
    command.pixelFrom = batchPixels_;
    command.pixelEnd = batchPixels_ = pixels.size();
    command.glyphFrom = batchGlyphs_;
    command.glyphEnd = batchGlyphs_ = glyphs.size();
    Describe(command);
    command.layered = InLayer(command);
    commands.push_back(command);
}

void DisplayList::AddClear(const Rect& scissor, const unsigned char rgb[3]) {
    Flush();
    Command clear;
    clear.clear = true;
    clear.key.scissor = scissor;
    std::memcpy(clear.key.rgba, rgb, 3);
    clear.lineFrom = clear.lineEnd = batchLines_;
    clear.triangleFrom = clear.triangleEnd = batchTriangles_;
    clear.texturedFrom = clear.texturedEnd = batchTextured_;
    clear.pixelFrom = clear.pixelEnd = batchPixels_;
    clear.glyphFrom = clear.glyphEnd = batchGlyphs_;
    Describe(clear);
    commands.push_back(clear);
}

void DisplayList::Clear() {
    commands.clear();
    lines.clear();
    triangles.clear();
    textured.clear();
    pixels.clear();
    glyphs.clear();
    batchLines_ = batchTriangles_ = batchTextured_ = batchPixels_ = batchGlyphs_ = 0;
}

bool DisplayList::IsBackground(size_t i, const Rect& window) const {
    const Command& c = commands[i];
    return i == 0 && c.clear && c.key.scissor == window;
}

void DisplayList::Describe(Command& c) const {
    const BatchKey& k = c.key;
    std::uint64_t h = Fingerprint(&c.clear, sizeof c.clear);
    const int key[] = {k.textured, int(k.texture), k.glyphs, k.blend, k.scissor.x, k.scissor.y, k.scissor.w,
                       k.scissor.h, k.rgba[0], k.rgba[1], k.rgba[2], k.rgba[3]};
    h = Fingerprint(key, sizeof key, h);
    h = Fingerprint(&k.lineWidth, sizeof k.lineWidth, h);
    if (c.clear) {
        c.area = k.scissor;
        c.fingerprint = h;
        return;
    }
    // Which of the arrays each range is in matters too: the sizes are part of the fingerprint.
    const size_t sizes[] = {c.lineEnd - c.lineFrom, c.triangleEnd - c.triangleFrom, c.pixelEnd - c.pixelFrom,
                            c.texturedEnd - c.texturedFrom, c.glyphEnd - c.glyphFrom};
    h = Fingerprint(sizes, sizeof sizes, h);
    h = FingerprintOf(lines, c.lineFrom, c.lineEnd, h);
    h = FingerprintOf(triangles, c.triangleFrom, c.triangleEnd, h);
    h = FingerprintOf(pixels, c.pixelFrom, c.pixelEnd, h);
    h = FingerprintOf(textured, c.texturedFrom, c.texturedEnd, h);
    c.fingerprint = FingerprintOf(glyphs, c.glyphFrom, c.glyphEnd, h);
    Bounds b;
    // A line reaches half its width and its smoothed edge beyond its centre line.
    b.Add(lines, c.lineFrom, c.lineEnd, 2, std::max(1.0f, k.lineWidth) / 2.0 + 2.0);
    b.Add(triangles, c.triangleFrom, c.triangleEnd, 2, 1.0);
    b.Add(pixels, c.pixelFrom, c.pixelEnd, 2, 2.0);
    b.Add(textured, c.texturedFrom, c.texturedEnd, 4, 1.0);
    for (size_t i = c.glyphFrom; i < c.glyphEnd; ++i) {
        const PlacedGlyph& g = glyphs[i];
        b.left = std::min<double>(b.left, g.x - 1), b.top = std::min<double>(b.top, g.y - 1);
        b.right = std::max<double>(b.right, double(g.x) + g.glyph->width + 1);
        b.bottom = std::max<double>(b.bottom, double(g.y) + g.glyph->height + 1);
    }
    c.area = b.Within(k.scissor);
}

bool DisplayList::InLayer(const Command& c) const {
    if (c.clear || c.key.textured || c.key.blend != ALPHABLEND || c.texturedEnd > c.texturedFrom) return false;
    if ((c.triangleEnd - c.triangleFrom) % 12 != 0) return false;
    // Only rectangles along the axes.
    const float* v = triangles.data();
    for (size_t q = c.triangleFrom; q + 12 <= c.triangleEnd; q += 12) {
        const float ax = v[q], ay = v[q + 1], bx = v[q + 2], by = v[q + 3], cx = v[q + 4], cy = v[q + 5];
        const float dx = v[q + 10], dy = v[q + 11];
        if (!(ay == by && bx == cx && cy == dy && dx == ax)) return false;
    }
    return true;
}

}  // namespace gfx
