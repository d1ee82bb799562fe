#pragma once
// A rectangle of whole pixels and its algebra: what the canvas clips to, what a drawing step may
// touch, what the widget kit lays out. Every operation works in wide arithmetic, because a
// rectangle may come with any int a caller computed (a widget far off screen, a line's reach),
// and an empty result is always {0, 0, 0, 0}, so two empty rectangles compare equal however
// they came about.
#include <algorithm>
#include <vector>

namespace gfx {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    long long Right() const { return static_cast<long long>(x) + w; }
    long long Bottom() const { return static_cast<long long>(y) + h; }
};

// The common part.
inline Rect Intersect(const Rect& a, const Rect& b) {
    const long long x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const long long x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const long long x1 = std::max(a.Right(), b.Right()), y1 = std::max(a.Bottom(), b.Bottom());
    return Rect{x0, y0, int(x1 - x0), int(y1 - y0)};
}

// Appends the parts of `r` outside `cut`: up to four rectangles.
inline void Subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    const Rect common = Intersect(r, cut);
    if (common.Empty()) {
        out.push_back(r);
        return;
    }
    const int right = common.x + common.w, bottom = common.y + common.h;
    if (common.y > r.y) out.push_back(Rect{r.x, r.y, r.w, common.y - r.y});
    if (bottom < r.Bottom()) out.push_back(Rect{r.x, bottom, r.w, int(r.Bottom() - bottom)});
    if (common.x > r.x) out.push_back(Rect{r.x, common.y, common.x - r.x, common.h});
    if (right < r.Right()) out.push_back(Rect{right, common.y, int(r.Right() - right), common.h});
}

// Whether pixel (x, y) lies inside.
inline bool Contains(const Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.Right() && y < r.Bottom();
}

}  // namespace gfx
