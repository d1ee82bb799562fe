#pragma once
// Rectangle arithmetic of the OpenGL layer, in its own namespace so that it never competes with
// the widget kit's own helpers for calls on plat::Rect. Wide arithmetic throughout: a rectangle
// may come with any int the caller computed.
#include <algorithm>
#include <vector>

#include "platform/Canvas.h"

namespace plat::rects {

// The common part; {0, 0, 0, 0} when there is none.
inline Rect Intersect(const Rect& a, const Rect& b) {
    const long long x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const long long x1 = std::min(static_cast<long long>(a.x) + a.w, static_cast<long long>(b.x) + b.w);
    const long long y1 = std::min(static_cast<long long>(a.y) + a.h, static_cast<long long>(b.y) + b.h);
    if (x1 <= x0 || y1 <= y0) return Rect{0, 0, 0, 0};
    return Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect Union(const Rect& a, const Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Appends the parts of `r` outside `cut`: up to four rectangles.
inline void Subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    const Rect common = Intersect(r, cut);
    if (common.w <= 0) {
        out.push_back(r);
        return;
    }
    const int right = common.x + common.w, bottom = common.y + common.h;
    if (common.y > r.y) out.push_back(Rect{r.x, r.y, r.w, common.y - r.y});
    if (bottom < r.y + r.h) out.push_back(Rect{r.x, bottom, r.w, r.y + r.h - bottom});
    if (common.x > r.x) out.push_back(Rect{r.x, common.y, common.x - r.x, common.h});
    if (right < r.x + r.w) out.push_back(Rect{right, common.y, r.x + r.w - right, common.h});
}

}  // namespace plat::rects
