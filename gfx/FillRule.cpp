/*
 * Turns a rectangle's corners into the block of whole pixels it fills: they are sorted, snapped to
 * 1/256 pixel, turned into the first and past-the-end column and row, then clamped to the clip.
 */
#include "gfx/FillRule.h"

#include <algorithm>
#include <cmath>

namespace gfx {

Rect FilledPixels(float x0, float y0, float x1, float y1, const Rect& clip) {
    if (clip.Empty()) return Rect{};
    auto snap = [](float v) { return std::nearbyint(double(v) * 256.0) / 256.0; };
    const double left = snap(std::min(x0, x1)), right = snap(std::max(x0, x1));
    const double top = snap(std::min(y0, y1)), bottom = snap(std::max(y0, y1));
    // Kept within the clip on both sides before becoming ints: a corner may lie anywhere.
    auto columns = [&](double v) { return int(std::clamp(v, double(clip.x), double(clip.Right()))); };
    auto rows = [&](double v) { return int(std::clamp(v, double(clip.y), double(clip.Bottom()))); };
    // Edges at 2.5 and 5.5 give columns 2 to 4 but rows 3 to 5, because a centre on the left or
    // bottom edge counts and one on the right or top edge does not.
    const int i0 = columns(std::ceil(left - 0.5)), i1 = columns(std::ceil(right - 0.5));
    const int j0 = rows(std::floor(top - 0.5) + 1), j1 = rows(std::floor(bottom - 0.5) + 1);
    if (i1 <= i0 || j1 <= j0) return Rect{};
    return Rect{i0, j0, i1 - i0, j1 - j0};
}

}  // namespace gfx
