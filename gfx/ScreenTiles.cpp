/*
 * Keeps one fingerprint per tile for the frame being collected and one for the frame last ended,
 * and reports where they differ. Add folds each step's fingerprint into every tile its clipped
 * area touches; EndFrame finds runs of differing tiles row by row, joins them across rows through
 * RowRunMerge, then makes the collected frame the reference and restarts from the empty seed.
 */
#include "gfx/ScreenTiles.h"

#include <algorithm>

#include "gfx/RowRunMerge.h"

namespace gfx {

namespace {

constexpr std::uint64_t kEmptyTile = 0x6a09e667f3bcc909ull;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

ScreenTiles::ScreenTiles(int width, int height, int tileSide)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      side_(std::max(tileSide, 1)),
      columns_(CeilDiv(width_, side_)),
      rows_(CeilDiv(height_, side_)),
      current_(static_cast<size_t>(columns_) * rows_, kEmptyTile),
      previous_(current_) {}

void ScreenTiles::Add(const Rect& area, std::uint64_t fingerprint) {
    const Rect inside = Intersect(area, Rect{0, 0, width_, height_});
    if (inside.Empty()) return;
    // Inclusive tile range: with side 100, x 150 and w 100 give columns 1 to 2 (249 / 100).
    const int c0 = inside.x / side_, c1 = (inside.x + inside.w - 1) / side_;
    const int r0 = inside.y / side_, r1 = (inside.y + inside.h - 1) / side_;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            std::uint64_t& tile = current_[static_cast<size_t>(r) * columns_ + c];
            // The old value is multiplied before the step's fingerprint is added, so the order of
            // the steps enters the result.
            tile = MixBits(tile * 0x9e3779b97f4a7c15ull + fingerprint);
        }
}

std::vector<Rect> ScreenTiles::EndFrame(bool everything) {
    std::vector<Rect> changed;
    if (everything || !known_) {
        if (width_ > 0 && height_ > 0) changed.push_back(Rect{0, 0, width_, height_});
    } else {
        RowRunMerge merge(changed);
        for (int r = 0; r < rows_; ++r) {
            merge.StartRow();
            const size_t at = static_cast<size_t>(r) * columns_;
            for (int c = 0; c < columns_;) {
                if (current_[at + c] == previous_[at + c]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < columns_ && current_[at + end] != previous_[at + end]) ++end;
                // The last column and row are cut to the window: width 250, side 100, column 2
                // gives x 200 and w 50.
                const int x = c * side_, w = std::min(end * side_, width_) - x;
                const int y = r * side_, h = std::min((r + 1) * side_, height_) - y;
                merge.Add(Rect{x, y, w, h});
                c = end;
            }
        }
    }
    known_ = true;
    previous_.swap(current_);
    std::fill(current_.begin(), current_.end(), kEmptyTile);
    return changed;
}

}  // namespace gfx
