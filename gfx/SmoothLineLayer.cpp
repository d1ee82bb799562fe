#include "gfx/SmoothLineLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/FillRule.h"
#include "gfx/RowRunMerge.h"

namespace gfx {

namespace {

// The first and one past the last whole number n with n + 0.5 strictly within (lo, hi), kept
// within [from, to). Called for every column of a line: the bounds are brought near the range
// first, so that whole-number conversion is safe and needs no library call.
void CentresWithin(double lo, double hi, int from, int to, int& first, int& end) {
    if (std::isnan(lo) || std::isnan(hi)) {
        first = end = from;
        return;
    }
    const double a = std::clamp(lo - 0.5, double(from) - 2, double(to) + 2);
    const double b = std::clamp(hi - 0.5, double(from) - 2, double(to) + 2);
    const int floorA = int(a) - (a < int(a));  // floor
    const int ceilB = int(b) + (b > int(b));   // ceil
    first = std::max(floorA + 1, from);
    end = std::min(ceilB, to);
}

// x / 255 rounded to the nearest, for 0 <= x <= 65535.
int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

}  // namespace

void SmoothLineLayer::Begin(const Rect& area) {
    // Only the blocks the last layer drew in are cleared; nothing else was written. Then every
    // byte is zero whatever the new shape.
    const int blockRows = blockColumns_ > 0 ? int(blocks_.size()) / blockColumns_ : 0;
    for (int by = 0; by < blockRows; ++by)
        for (int bx = 0; bx < blockColumns_; ++bx) {
            if (!blocks_[size_t(by) * blockColumns_ + bx]) continue;
            const int x0 = bx * kBlock, x1 = std::min(x0 + kBlock, area_.w);
            const int y1 = std::min(by * kBlock + kBlock, area_.h);
            for (int y = by * kBlock; y < y1; ++y)
                std::memset(&rgba_[(size_t(y) * area_.w + x0) * 4], 0, size_t(x1 - x0) * 4);
        }
    area_ = area.w > 0 && area.h > 0 ? area : Rect{area.x, area.y, 0, 0};
    rgba_.resize(size_t(area_.w) * size_t(area_.h) * 4, 0);
    blockColumns_ = (area_.w + kBlock - 1) / kBlock;
    blocks_.assign(size_t(blockColumns_) * ((area_.h + kBlock - 1) / kBlock), 0);
}

// Gaps of up to this many blocks within a row of blocks are not left out of a piece.
constexpr int kBridgedBlocks = 4;

std::vector<Rect> SmoothLineLayer::Pieces() const {
    std::vector<Rect> pieces;
    // A piece joins the runs of blocks of successive rows that span the same columns (a
    // vertical line is one piece, not one a row of blocks).
    RowRunMerge merge(pieces);
    const int rows = int(blocks_.size()) / std::max(blockColumns_, 1);
    for (int by = 0; by < rows; ++by) {
        merge.StartRow();
        const std::uint8_t* row = &blocks_[size_t(by) * blockColumns_];
        for (int bx = 0; bx < blockColumns_;) {
            if (!row[bx]) {
                ++bx;
                continue;
            }
            const int first = bx;
            // A short gap is drawn through: the renderer's cost for another rectangle is that of
            // a few hundred pixels, more than the gap's transparent ones.
            for (int gap = 0; bx < blockColumns_ && gap <= kBridgedBlocks; ++bx) gap = row[bx] ? 0 : gap + 1;
            while (bx > first && !row[bx - 1]) --bx;
            // Cut to the layer: the last blocks of a row or column may reach beyond it.
            const int x0 = area_.x + first * kBlock, x1 = area_.x + std::min(bx * kBlock, area_.w);
            const int y0 = area_.y + by * kBlock, y1 = area_.y + std::min(by * kBlock + kBlock, area_.h);
            merge.Add(Rect{x0, y0, x1 - x0, y1 - y0});
        }
    }
    return pieces;
}

SmoothLineLayer::Span SmoothLineLayer::Limit(const Rect& clip) const {
    const Rect r = Intersect(clip, area_);
    return Span{r.x, r.y, r.x + r.w, r.y + r.h};
}

// Premultiplied: the step's colour times its coverage, over what the layer holds.
void SmoothLineLayer::Blend(int x, int y, const unsigned char rgba[4], float coverage) {
    const int a = int(coverage * float(rgba[3]) + 0.5f);
    if (a <= 0) return;
    const int lx = x - area_.x, ly = y - area_.y;
    std::uint8_t* p = &rgba_[(size_t(ly) * area_.w + lx) * 4];
    if (a == 255) {
        p[0] = rgba[0], p[1] = rgba[1], p[2] = rgba[2], p[3] = 255;
    } else {
        const int keep = 255 - a;
        p[0] = std::uint8_t(Div255(rgba[0] * a + p[0] * keep));
        p[1] = std::uint8_t(Div255(rgba[1] * a + p[1] * keep));
        p[2] = std::uint8_t(Div255(rgba[2] * a + p[2] * keep));
        p[3] = std::uint8_t(Div255(255 * a + p[3] * keep));
    }
    blocks_[size_t(ly / kBlock) * blockColumns_ + lx / kBlock] = 1;
}

void SmoothLineLayer::Pixel(int x, int y, const unsigned char rgba[4], const Rect& clip) {
    const Span s = Limit(clip);
    if (x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1) Blend(x, y, rgba, 1.0f);
}

void SmoothLineLayer::Mask(int x, int y, int w, int h, const std::uint8_t* coverage, const unsigned char rgba[4],
                           const Rect& clip) {
    const Span s = Limit(clip);
    const int i0 = std::max(x, s.x0), i1 = int(std::min<long long>((long long)x + w, s.x1));
    const int j0 = std::max(y, s.y0), j1 = int(std::min<long long>((long long)y + h, s.y1));
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const std::uint8_t c = coverage[size_t(j - y) * w + (i - x)];
            if (c) Blend(i, j, rgba, c / 255.0f);
        }
}

void SmoothLineLayer::Fill(float x0, float y0, float x1, float y1, const unsigned char rgba[4], const Rect& clip) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    const Span s = Limit(clip);
    // Fully covered, as the renderer fills it (gfx/FillRule.h).
    const Rect filled = FilledPixels(x0, y0, x1, y1, Rect{s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0});
    for (int j = filled.y; j < filled.Bottom(); ++j)
        for (int i = filled.x; i < filled.Right(); ++i) Blend(i, j, rgba, 1.0f);
}

void SmoothLineLayer::Line(float x1, float y1, float x2, float y2, float width, const unsigned char rgba[4],
                           const Rect& clip) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    const Span s = Limit(clip);
    if (s.x1 <= s.x0) return;
    // The line's frame in double precision: its ends may lie far apart, and only their pixels in
    // the clip count. Each pixel is then judged in single precision, relative to the first end.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A line of no length is taken as lying along x, as the renderer takes it.
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    const double reach = std::max(width, 0.0f) / 2.0 + 0.5;  // across the line, from its centre
    const float fux = float(ux), fuy = float(uy), fReach = float(reach), fEnd = float(0.5 + length);
    auto cover = [&](int i, int j) {
        const float vx = float(i + 0.5 - x1), vy = float(j + 0.5 - y1);
        const float across = fReach - std::fabs(vx * fuy - vy * fux);
        if (!(across > 0)) return;
        const float along = vx * fux + vy * fuy;
        const float fromStart = 0.5f + along, toEnd = fEnd - along;
        if (!(fromStart > 0) || !(toEnd > 0)) return;
        Blend(i, j, rgba, std::min(across, 1.0f) * std::min(fromStart, 1.0f) * std::min(toEnd, 1.0f));
    };
    // The pixels worth looking at: within the rectangle the line covers (half a pixel beyond its
    // ends, `reach` to either side), and along the major direction only the centres within
    // `reach` of it.
    const double extentX = 0.5 * std::fabs(ux) + reach * std::fabs(uy);
    const double extentY = 0.5 * std::fabs(uy) + reach * std::fabs(ux);
    int i0, i1, j0, j1;
    CentresWithin(std::min<double>(x1, x2) - extentX, std::max<double>(x1, x2) + extentX, s.x0, s.x1, i0, i1);
    CentresWithin(std::min<double>(y1, y2) - extentY, std::max<double>(y1, y2) + extentY, s.y0, s.y1, j0, j1);
    if (uy == 0 || ux == 0) {
        // Along an axis (a grid line): the coverage across is the same all along, and only the
        // pixels near the ends are cut short.
        const bool horizontal = uy == 0;
        const int a0 = horizontal ? j0 : i0, a1 = horizontal ? j1 : i1;  // across
        const int b0 = horizontal ? i0 : j0, b1 = horizontal ? i1 : j1;  // along
        const double centre = horizontal ? y1 : x1, start = horizontal ? x1 : y1;
        const double direction = horizontal ? ux : uy;
        for (int a = a0; a < a1; ++a) {
            const float across = std::min(float(reach - std::fabs(a + 0.5 - centre)), 1.0f);
            if (!(across > 0)) continue;
            for (int b = b0; b < b1; ++b) {
                const double along = (b + 0.5 - start) * direction;
                const float fromStart = float(0.5 + along), toEnd = float(0.5 + length - along);
                if (!(fromStart > 0) || !(toEnd > 0)) continue;
                const float c = across * std::min(fromStart, 1.0f) * std::min(toEnd, 1.0f);
                if (horizontal) Blend(b, a, rgba, c);
                else Blend(a, b, rgba, c);
            }
        }
    } else if (std::fabs(ux) >= std::fabs(uy)) {
        // Mostly horizontal: column by column, the rows within reach of the line there.
        const double band = reach / std::fabs(ux), slope = uy / ux;
        for (int i = i0; i < i1; ++i) {
            const double y = y1 + (i + 0.5 - x1) * slope;
            int first, end;
            CentresWithin(y - band, y + band, j0, j1, first, end);
            for (int j = first; j < end; ++j) cover(i, j);
        }
    } else {
        const double band = reach / std::fabs(uy), slope = ux / uy;
        for (int j = j0; j < j1; ++j) {
            const double x = x1 + (j + 0.5 - y1) * slope;
            int first, end;
            CentresWithin(x - band, x + band, i0, i1, first, end);
            for (int i = first; i < end; ++i) cover(i, j);
        }
    }
}

}  // namespace gfx
