/*
 * Finds which parts of the screen changed from one frame to the next. Drawing calls Add with an
 * area and a fingerprint of what was drawn there, and the fingerprint is folded into the hash of
 * every tile the area touches. EndFrame compares each tile's hash with the last frame's and
 * returns rectangles covering the changed tiles. It then starts the next frame from the fixed
 * empty value.
 */
#include "platform/ScreenTiles.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

constexpr std::uint64_t kEmptyTile = 0x6a09e667f3bcc909ull;

std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// Rounds up: width 100 with side 32 gives 4 columns, the last one 4 pixels wide.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

std::uint64_t Fingerprint(const void* data, std::size_t bytes, std::uint64_t seed) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // The length is mixed in because the tail is zero-padded; without it, data ending in zero
    // bytes would hash like its shorter prefix.
    std::uint64_t h = Mix(seed ^ (bytes * 0x9e3779b97f4a7c15ull));
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ Mix(word)) * 0x9e3779b97f4a7c15ull;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, bytes);
    return Mix(h ^ tail);
}

// Negative sizes give no tiles, and a side below 1 becomes 1, so CeilDiv never divides by zero.
ScreenTiles::ScreenTiles(int width, int height, int tileSide)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      side_(std::max(tileSide, 1)),
      columns_(CeilDiv(width_, side_)),
      rows_(CeilDiv(height_, side_)),
      current_(static_cast<size_t>(columns_) * rows_, kEmptyTile),
      previous_(current_) {}

void ScreenTiles::Add(const Rect& area, std::uint64_t fingerprint) {
    // Wide arithmetic: an area may come with any int.
    const long long x0 = std::max<long long>(area.x, 0), y0 = std::max<long long>(area.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(area.x) + area.w, width_);
    const long long y1 = std::min<long long>(static_cast<long long>(area.y) + area.h, height_);
    if (x1 <= x0 || y1 <= y0) return;
    // Example: x 30, w 10, side 32 gives x0 30 and x1 40, so columns 0 through 1.
    const int c0 = int(x0 / side_), c1 = int((x1 - 1) / side_);
    const int r0 = int(y0 / side_), r1 = int((y1 - 1) / side_);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            std::uint64_t& tile = current_[static_cast<size_t>(r) * columns_ + c];
            // The fold depends on order, so the same draws in a different order count as a change.
            tile = Mix(tile * 0x9e3779b97f4a7c15ull + fingerprint);
        }
}

std::vector<Rect> ScreenTiles::EndFrame(bool everything) {
    std::vector<Rect> changed;
    if (everything || !known_) {
        // A screen with no area gives no rectangle at all.
        if (width_ > 0 && height_ > 0) changed.push_back(Rect{0, 0, width_, height_});
    } else {
        // Runs of changed tiles along each row; a run spanning the same columns as a rectangle
        // that ended on the row above extends it downward.
        std::vector<size_t> open;  // rectangles of `changed` that reach the row above
        for (int r = 0; r < rows_; ++r) {
            std::vector<size_t> reaching;
            for (int c = 0; c < columns_;) {
                const size_t at = static_cast<size_t>(r) * columns_;
                if (current_[at + c] == previous_[at + c]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < columns_ && current_[at + end] != previous_[at + end]) ++end;
                // The clip keeps the last column inside the screen: side 32, end 4 and width 100
                // give x plus w equal to 100.
                const int x = c * side_, w = std::min(end * side_, width_) - x;
                const int y = r * side_, h = std::min((r + 1) * side_, height_) - y;
                // Only an exact match of x and width continues a rectangle; any other span starts
                // a new one.
                auto above = std::find_if(open.begin(), open.end(), [&](size_t i) {
                    return changed[i].x == x && changed[i].w == w;
                });
                if (above != open.end()) {
                    changed[*above].h += h;
                    reaching.push_back(*above);
                } else {
                    changed.push_back(Rect{x, y, w, h});
                    reaching.push_back(changed.size() - 1);
                }
                c = end;
            }
            // Rectangles not continued on this row stop growing.
            open.swap(reaching);
        }
    }
    known_ = true;
    // The swap keeps this frame's hashes for the next comparison, and the fill resets the tiles
    // for the coming Adds.
    previous_.swap(current_);
    std::fill(current_.begin(), current_.end(), kEmptyTile);
    return changed;
}

}  // namespace plat
