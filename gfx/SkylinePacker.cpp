/*
 * Keeps the free space as left-to-right spans, each with the first free row below it. Place tries
 * each span's left edge, takes the highest span the rectangle would cover there, and keeps the
 * lowest such place (the first among equals, as only a strictly lower one replaces it); it then
 * rebuilds the skyline. Clear starts again from one flat span.
 */
#include "gfx/SkylinePacker.h"

#include <algorithm>

namespace gfx {

SkylinePacker::SkylinePacker(int width, int maxHeight)
    : width_(std::max(width, 1)), maxHeight_(std::max(maxHeight, 1)) {
    Clear();
}

void SkylinePacker::Clear() {
    used_ = 0;
    skyline_.assign(1, Span{0, width_, 0});
}

bool SkylinePacker::Place(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > width_ || h > maxHeight_) return false;
    size_t best = skyline_.size();
    int bestY = maxHeight_;
    for (size_t i = 0; i < skyline_.size(); ++i) {
        if (skyline_[i].x + w > width_) break;
        int top = 0;
        // Spans from i on are added until they cover w columns: spans {0,4,10} and {4,6,3} with w
        // 5 at i 0 give top 10.
        for (size_t j = i, covered = 0; covered < size_t(w); ++j) {
            top = std::max(top, skyline_[j].y);
            covered += size_t(skyline_[j].x + skyline_[j].width - std::max(skyline_[j].x, skyline_[i].x));
        }
        if (top + h <= maxHeight_ && top < bestY) best = i, bestY = top;
    }
    if (best == skyline_.size()) return false;
    x = skyline_[best].x;
    y = bestY;

    // The skyline under the rectangle rises to its top edge.
    std::vector<Span> next(skyline_.begin(), skyline_.begin() + long(best));
    next.push_back(Span{x, w, y + h});
    for (size_t j = best; j < skyline_.size(); ++j) {
        const Span& s = skyline_[j];
        const int end = s.x + s.width;
        // Spans ending inside the rectangle vanish; the one crossing its right edge keeps the part
        // beyond it.
        if (end <= x + w) continue;
        const int from = std::max(s.x, x + w);
        next.push_back(Span{from, end - from, s.y});
    }
    // Neighbours at the same height become one span.
    skyline_.clear();
    for (const Span& s : next) {
        if (!skyline_.empty() && skyline_.back().y == s.y) skyline_.back().width += s.width;
        else skyline_.push_back(s);
    }
    used_ = std::max(used_, y + h);
    return true;
}

}  // namespace gfx
