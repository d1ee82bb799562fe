/*
 * Groups a frame's recorded elements into commands: Begin closes the open batch when the key
 * changes, and Flush turns the elements added since the last Flush into a Command of ranges, which
 * Describe fingerprints and bounds. The batch markers hold where the open batch starts in each
 * array; Flush advances them, AddClear takes its empty ranges at them, and Clear resets them.
 */
#include "gfx/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/Fingerprint.h"

namespace gfx {

namespace {

// The smallest rectangle of whole pixels around the points added, each grown by a margin on every
// side.
struct Bounds {
    // Starts inverted, so bounds with nothing added fail Within's check and give an empty Rect.
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    void Add(double x, double y, double margin) {
        // std::min and std::max keep the old edge when the new value is NaN, so NaN points leave
        // the bounds as they were; infinities reach Within and are cut to the scissor there.
        left = std::min(left, x - margin);
        right = std::max(right, x + margin);
        top = std::min(top, y - margin);
        bottom = std::max(bottom, y + margin);
    }
    void Add(const Quad& q, double margin) {
        Add(q.x0, q.y0, margin);
        Add(q.x1, q.y1, margin);
    }
    Rect Within(const Rect& scissor) const {
        if (!(left <= right && top <= bottom)) return Rect{};
        // Edges round outward to whole pixels and are cut to the scissor in double, so x + w
        // cannot overflow int. Example: points at 2.3 and 3.3 with margin 0 give x 2, w 2.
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
    // An empty range leaves the seed as it is; the sizes hashed before it still tell such ranges
    // apart.
    return end > from ? Fingerprint(data.data() + from, (end - from) * sizeof(T), seed) : seed;
}

}  // namespace

bool BatchKey::operator==(const BatchKey& o) const {
    return texture == o.texture && smooth == o.smooth && glyphs == o.glyphs && lineWidth == o.lineWidth &&
           scissor == o.scissor && std::memcmp(rgba, o.rgba, 4) == 0;
}

void DisplayList::Begin(const BatchKey& key, const Image* texture) {
    // Only a change of key closes the batch; the texture pointer is replaced either way, and the
    // command takes the one set at Flush.
    if (!(key == key_)) {
        Flush();
        key_ = key;
    }
    texture_ = texture;
}

bool DisplayList::Empty() const {
    return commands.empty() && lines.empty() && rects.empty() && textured.empty() && pixels.empty() &&
           glyphs.empty();
}

void DisplayList::Flush() {
    // Nothing added since the batch opened makes no command, so a second Flush in a row adds
    // nothing.
    if (lines.size() == batchLines_ && rects.size() == batchRects_ && textured.size() == batchTextured_ &&
        pixels.size() == batchPixels_ && glyphs.size() == batchGlyphs_)
        return;
    Command command;
    command.key = key_;
    if (key_.Textured()) command.texture = texture_;
    command.lineFrom = batchLines_;
    command.lineEnd = batchLines_ = lines.size();
    command.rectFrom = batchRects_;
    command.rectEnd = batchRects_ = rects.size();
    command.texturedFrom = batchTextured_;
    command.texturedEnd = batchTextured_ = textured.size();
    command.pixelFrom = batchPixels_;
    command.pixelEnd = batchPixels_ = pixels.size();
    command.glyphFrom = batchGlyphs_;
    command.glyphEnd = batchGlyphs_ = glyphs.size();
    // Describe runs before layered is set, so layered is not part of the fingerprint.
    Describe(command);
    // The processor draws everything but textures, exactly: lines, their end pixels, rectangles
    // (along the axes, as every rectangle is) and text at whole pixels.
    command.layered = !key_.Textured();
    commands.push_back(command);
}

void DisplayList::AddClear(const Rect& scissor, const unsigned char rgb[3]) {
    // Closing the open batch first keeps what was drawn before the clear ahead of it in commands.
    Flush();
    Command clear;
    clear.clear = true;
    clear.key.scissor = scissor;
    // Alpha keeps BatchKey's default of 255, so the clear is opaque.
    std::memcpy(clear.key.rgba, rgb, 3);
    clear.lineFrom = clear.lineEnd = batchLines_;
    clear.rectFrom = clear.rectEnd = batchRects_;
    clear.texturedFrom = clear.texturedEnd = batchTextured_;
    clear.pixelFrom = clear.pixelEnd = batchPixels_;
    clear.glyphFrom = clear.glyphEnd = batchGlyphs_;
    Describe(clear);
    commands.push_back(clear);
}

void DisplayList::Clear() {
    commands.clear();
    lines.clear();
    rects.clear();
    textured.clear();
    pixels.clear();
    glyphs.clear();
    // The markers return to 0 with the arrays; left as they were, the next Flush would give ranges
    // past the arrays' ends.
    batchLines_ = batchRects_ = batchTextured_ = batchPixels_ = batchGlyphs_ = 0;
}

bool DisplayList::IsBackground(size_t i, const Rect& window) const {
    const Command& c = commands[i];
    // Only the first command can be the background, and only a clear of exactly the window.
    return i == 0 && c.clear && c.key.scissor == window;
}

void DisplayList::Describe(Command& c) const {
    const BatchKey& k = c.key;
    std::uint64_t h = Fingerprint(&c.clear, sizeof c.clear);
    const bool flags[] = {k.smooth, k.glyphs};
    h = Fingerprint(&k.texture, sizeof k.texture, h);
    h = Fingerprint(flags, sizeof flags, h);
    const int key[] = {k.scissor.x, k.scissor.y, k.scissor.w, k.scissor.h, k.rgba[0], k.rgba[1], k.rgba[2], k.rgba[3]};
    h = Fingerprint(key, sizeof key, h);
    h = Fingerprint(&k.lineWidth, sizeof k.lineWidth, h);
    if (c.clear) {
        c.area = k.scissor;
        c.fingerprint = h;
        return;
    }
    // Which of the arrays each range is in matters too: the sizes are part of the fingerprint.
    const size_t sizes[] = {c.lineEnd - c.lineFrom, c.rectEnd - c.rectFrom, c.pixelEnd - c.pixelFrom,
                            c.texturedEnd - c.texturedFrom, c.glyphEnd - c.glyphFrom};
    h = Fingerprint(sizes, sizeof sizes, h);
    h = FingerprintOf(lines, c.lineFrom, c.lineEnd, h);
    h = FingerprintOf(rects, c.rectFrom, c.rectEnd, h);
    h = FingerprintOf(pixels, c.pixelFrom, c.pixelEnd, h);
    h = FingerprintOf(textured, c.texturedFrom, c.texturedEnd, h);
    c.fingerprint = FingerprintOf(glyphs, c.glyphFrom, c.glyphEnd, h);
    Bounds b;
    // A line reaches half its width and its smoothed edge beyond its centre line.
    const double lineReach = std::max(1.0f, k.lineWidth) / 2.0 + 2.0;
    for (size_t i = c.lineFrom; i < c.lineEnd; ++i) {
        b.Add(lines[i].x1, lines[i].y1, lineReach);
        b.Add(lines[i].x2, lines[i].y2, lineReach);
    }
    for (size_t i = c.rectFrom; i < c.rectEnd; ++i) b.Add(rects[i], 1.0);
    // A pixel is stored by its top-left corner, so a margin of 2 holds it whole with a pixel to
    // spare on each side.
    for (size_t i = c.pixelFrom; i < c.pixelEnd; ++i) b.Add(pixels[i].x, pixels[i].y, 2.0);
    for (size_t i = c.texturedFrom; i < c.texturedEnd; ++i) b.Add(textured[i].at, 1.0);
    for (size_t i = c.glyphFrom; i < c.glyphEnd; ++i) {
        const PlacedGlyph& g = glyphs[i];
        b.left = std::min<double>(b.left, g.x - 1), b.top = std::min<double>(b.top, g.y - 1);
        b.right = std::max<double>(b.right, double(g.x) + g.glyph->width + 1);
        b.bottom = std::max<double>(b.bottom, double(g.y) + g.glyph->height + 1);
    }
    c.area = b.Within(k.scissor);
}

}  // namespace gfx
