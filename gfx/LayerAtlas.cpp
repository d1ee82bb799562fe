#include "gfx/LayerAtlas.h"

#include <algorithm>
#include <cstring>

namespace gfx {

LayerAtlas::LayerAtlas(int width, int maxHeight) : width_(std::max(width, 1)), maxHeight_(std::max(maxHeight, 1)) {
    Clear();
}

void LayerAtlas::Clear() {
    used_ = 0;
    skyline_.assign(1, Span{0, width_, 0});
}

bool LayerAtlas::Place(const SmoothLineLayer& layer, const Rect& piece, int& x, int& y) {
    const Rect& area = layer.Area();
    if (piece.w <= 0 || piece.h <= 0 || piece.w > width_ || piece.h > maxHeight_) return false;
    if (piece.x < area.x || piece.y < area.y || piece.x + piece.w > area.x + area.w ||
        piece.y + piece.h > area.y + area.h)
        return false;
    // The lowest place, leftmost among equals, where the piece rests on the skyline.
    size_t best = skyline_.size();
    int bestY = maxHeight_;
    for (size_t i = 0; i < skyline_.size(); ++i) {
        if (skyline_[i].x + piece.w > width_) break;
        int top = 0;
        for (size_t j = i, covered = 0; covered < size_t(piece.w); ++j) {
            top = std::max(top, skyline_[j].y);
            covered += size_t(skyline_[j].x + skyline_[j].width - std::max(skyline_[j].x, skyline_[i].x));
        }
        if (top + piece.h <= maxHeight_ && top < bestY) best = i, bestY = top;
    }
    if (best == skyline_.size()) return false;
    x = skyline_[best].x;
    y = bestY;

    // The skyline under the piece rises to its top edge.
    std::vector<Span> next(skyline_.begin(), skyline_.begin() + long(best));
    next.push_back(Span{x, piece.w, y + piece.h});
    for (size_t j = best; j < skyline_.size(); ++j) {
        const Span& s = skyline_[j];
        const int end = s.x + s.width;
        if (end <= x + piece.w) continue;
        const int from = std::max(s.x, x + piece.w);
        next.push_back(Span{from, end - from, s.y});
    }
    // Neighbours at the same height become one span.
    skyline_.clear();
    for (const Span& s : next) {
        if (!skyline_.empty() && skyline_.back().y == s.y) skyline_.back().width += s.width;
        else skyline_.push_back(s);
    }

    used_ = std::max(used_, y + piece.h);
    const size_t needed = size_t(used_) * width_ * 4;
    if (pixels_.size() < needed) pixels_.resize(needed);
    for (int row = 0; row < piece.h; ++row) {
        const std::uint8_t* from = layer.Pixels() + (size_t(piece.y - area.y + row) * area.w + (piece.x - area.x)) * 4;
        std::memcpy(&pixels_[(size_t(y + row) * width_ + x) * 4], from, size_t(piece.w) * 4);
    }
    return true;
}

}  // namespace gfx
