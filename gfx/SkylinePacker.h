#pragma once
// Places rectangles side by side in a strip of fixed width on a skyline: each goes to the lowest
// place where it rests on what was placed before, leftmost among equals, so tall narrow pieces (a
// grid's vertical lines, glyphs) and wide flat ones (a curve's runs) share the same rows.
//
// Usage: Place(w, h, x, y) for each rectangle; false when it does not fit below MaxHeight().
// Clear() starts again.
#include <vector>

namespace gfx {

class SkylinePacker {
public:
    SkylinePacker(int width, int maxHeight);
    void Clear();
    bool Place(int w, int h, int& x, int& y);
    int Width() const { return width_; }
    int MaxHeight() const { return maxHeight_; }
    // The rows used so far: the highest bottom edge of a placed rectangle.
    int UsedHeight() const { return used_; }

private:
    // Left to right, spans of columns and the first free row below each.
    struct Span {
        int x, width, y;
    };
    int width_, maxHeight_;
    int used_ = 0;
    std::vector<Span> skyline_;
};

}  // namespace gfx
