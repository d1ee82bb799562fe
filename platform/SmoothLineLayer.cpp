#include "platform/SmoothLineLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The first and one past the last whole number n with n + 0.5 strictly within (lo, hi), kept
// within [from, to).
void CentresWithin(double lo, double hi, int from, int to, int& first, int& end) {
    const double a = std::floor(lo - 0.5) + 1, b = std::ceil(hi - 0.5);
    first = int(std::max<double>(a, from));
    end = int(std::min<double>(b, to));
}

}  // namespace

void SmoothLineLayer::Begin(const Rect& area) {
    // Only what the last layer drew is cleared; the rest was never written. Then every byte is
    // zero whatever the new shape.
    for (int y = drawnY0_; y < drawnY1_ && drawnX1_ > drawnX0_; ++y)
        std::memset(&rgba_[(size_t(y) * area_.w + drawnX0_) * 4], 0, size_t(drawnX1_ - drawnX0_) * 4);
    drawnX0_ = drawnY0_ = drawnX1_ = drawnY1_ = 0;
    area_ = area.w > 0 && area.h > 0 ? area : Rect{area.x, area.y, 0, 0};
    rgba_.resize(size_t(area_.w) * size_t(area_.h) * 4, 0);
    blockColumns_ = (area_.w + kBlock - 1) / kBlock;
    blocks_.assign(size_t(blockColumns_) * ((area_.h + kBlock - 1) / kBlock), 0);
}

std::vector<Rect> SmoothLineLayer::Pieces() const {
    std::vector<Rect> pieces;
    if (drawnX1_ <= drawnX0_) return pieces;
    const int rows = int(blocks_.size()) / std::max(blockColumns_, 1);
    for (int by = 0; by < rows; ++by) {
        const std::uint8_t* row = &blocks_[size_t(by) * blockColumns_];
        for (int bx = 0; bx < blockColumns_;) {
            if (!row[bx]) {
                ++bx;
                continue;
            }
            const int first = bx;
            while (bx < blockColumns_ && row[bx]) ++bx;
            // Cut to the layer: the last blocks of a row or column may reach beyond it.
            const int x0 = first * kBlock, y0 = by * kBlock;
            const int x1 = std::min(bx * kBlock, area_.w), y1 = std::min(y0 + kBlock, area_.h);
            pieces.push_back(Rect{area_.x + x0, area_.y + y0, x1 - x0, y1 - y0});
        }
    }
    return pieces;
}

Rect SmoothLineLayer::Drawn() const {
    if (drawnX1_ <= drawnX0_) return Rect{area_.x, area_.y, 0, 0};
    return Rect{area_.x + drawnX0_, area_.y + drawnY0_, drawnX1_ - drawnX0_, drawnY1_ - drawnY0_};
}

SmoothLineLayer::Span SmoothLineLayer::Limit(const Rect& clip) const {
    const long long x0 = std::max(clip.x, area_.x), y0 = std::max(clip.y, area_.y);
    const long long x1 = std::min(static_cast<long long>(clip.x) + clip.w, static_cast<long long>(area_.x) + area_.w);
    const long long y1 = std::min(static_cast<long long>(clip.y) + clip.h, static_cast<long long>(area_.y) + area_.h);
    if (x1 <= x0 || y1 <= y0) return Span{0, 0, 0, 0};
    return Span{int(x0), int(y0), int(x1), int(y1)};
}

// Premultiplied: the step's colour times its coverage, over what the layer holds.
void SmoothLineLayer::Blend(int x, int y, const unsigned char rgba[4], float coverage) {
    const int a = int(coverage * float(rgba[3]) + 0.5f);
    if (a <= 0) return;
    const int lx = x - area_.x, ly = y - area_.y;
    std::uint8_t* p = &rgba_[(size_t(ly) * area_.w + lx) * 4];
    const int keep = 255 - a;
    p[0] = std::uint8_t((rgba[0] * a + p[0] * keep + 127) / 255);
    p[1] = std::uint8_t((rgba[1] * a + p[1] * keep + 127) / 255);
    p[2] = std::uint8_t((rgba[2] * a + p[2] * keep + 127) / 255);
    p[3] = std::uint8_t((255 * a + p[3] * keep + 127) / 255);
    blocks_[size_t(ly / kBlock) * blockColumns_ + lx / kBlock] = 1;
    if (drawnX1_ <= drawnX0_) {
        drawnX0_ = lx, drawnY0_ = ly, drawnX1_ = lx + 1, drawnY1_ = ly + 1;
    } else {
        drawnX0_ = std::min(drawnX0_, lx), drawnX1_ = std::max(drawnX1_, lx + 1);
        drawnY0_ = std::min(drawnY0_, ly), drawnY1_ = std::max(drawnY1_, ly + 1);
    }
}

void SmoothLineLayer::Pixel(int x, int y, const unsigned char rgba[4], const Rect& clip) {
    const Span s = Limit(clip);
    if (x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1) Blend(x, y, rgba, 1.0f);
}

void SmoothLineLayer::Fill(float x0, float y0, float x1, float y1, const unsigned char rgba[4], const Rect& clip) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    const Span s = Limit(clip);
    // The renderer's rule for centres on an edge, measured: a column whose centre lies on the
    // left edge is filled, on the right edge not; a row on the bottom edge is filled, on the top
    // edge not. So columns with x0 <= centre < x1, rows with y0 < centre <= y1. Corners are
    // first snapped to the renderer's grid of 1/256 pixel, so that a corner just off a centre
    // decides as there.
    auto snap = [](float v) { return std::nearbyint(double(v) * 256.0) / 256.0; };
    const double left = snap(std::min(x0, x1)), right = snap(std::max(x0, x1));
    const double top = snap(std::min(y0, y1)), bottom = snap(std::max(y0, y1));
    const int i0 = int(std::max<double>(std::ceil(left - 0.5), s.x0));
    const int i1 = int(std::min<double>(std::ceil(right - 0.5), s.x1));
    const int j0 = int(std::max<double>(std::floor(top - 0.5) + 1, s.y0));
    const int j1 = int(std::min<double>(std::floor(bottom - 0.5) + 1, s.y1));
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) Blend(i, j, rgba, 1.0f);
}

void SmoothLineLayer::Line(float x1, float y1, float x2, float y2, float width, const unsigned char rgba[4],
                           const Rect& clip) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    const Span s = Limit(clip);
    if (s.x1 <= s.x0) return;
    // In double precision: the ends may lie far apart, and only their pixels in the clip count.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A line of no length is taken as lying along x, as the renderer takes it.
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    const double reach = std::max(width, 0.0f) / 2.0 + 0.5;  // across the line, from its centre
    auto cover = [&](int i, int j) {
        const double vx = i + 0.5 - x1, vy = j + 0.5 - y1;
        const double along = vx * ux + vy * uy;
        const double across = std::fabs(vx * uy - vy * ux);
        const float c = Clamp01(float(reach - across)) * Clamp01(float(0.5 + along)) * Clamp01(float(0.5 + length - along));
        if (c > 0) Blend(i, j, rgba, c);
    };
    // The pixels worth looking at: within the line's box (its ends reach half a pixel beyond
    // them), and along the major direction only those whose centres lie within `reach` of it.
    const double left = std::min(x1, x2) - reach - 0.5, right = std::max(x1, x2) + reach + 0.5;
    const double top = std::min(y1, y2) - reach - 0.5, bottom = std::max(y1, y2) + reach + 0.5;
    int i0, i1, j0, j1;
    CentresWithin(left, right, s.x0, s.x1, i0, i1);
    CentresWithin(top, bottom, s.y0, s.y1, j0, j1);
    if (std::fabs(ux) >= std::fabs(uy)) {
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

}  // namespace plat
