#pragma once
// Rectangles built from runs found row by row (of tiles, of blocks): a run spanning the same
// columns as a rectangle that reached the row above extends that rectangle downward, so a
// vertical band is one rectangle rather than one a row. Whoever consumes the rectangles pays for
// each one as well as for its pixels.
//
// Usage: for each row top to bottom, StartRow(), then Add() its runs left to right; the
// rectangles gather in the vector handed over at construction.
#include <algorithm>
#include <vector>

#include "gfx/Rect.h"

namespace gfx {

class RowRunMerge {
public:
    explicit RowRunMerge(std::vector<Rect>& out) : out_(out) {}
    void StartRow() {
        open_.swap(reaching_);
        reaching_.clear();
    }
    // A run of the current row; rows must follow one another without gaps.
    void Add(const Rect& run) {
        auto above = std::find_if(open_.begin(), open_.end(),
                                  [&](size_t i) { return out_[i].x == run.x && out_[i].w == run.w; });
        if (above != open_.end()) {
            out_[*above].h = run.y + run.h - out_[*above].y;
            reaching_.push_back(*above);
        } else {
            out_.push_back(run);
            reaching_.push_back(out_.size() - 1);
        }
    }

private:
    std::vector<Rect>& out_;
    std::vector<size_t> open_;      // rectangles of out_ that reached the row above
    std::vector<size_t> reaching_;  // rectangles of out_ that reach the current row
};

}  // namespace gfx
