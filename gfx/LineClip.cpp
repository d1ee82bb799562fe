#include "gfx/LineClip.h"

#include <cmath>

namespace gfx {

namespace {

enum Side : unsigned { kInside = 0, kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

unsigned Outside(double x, double y, const ClipBox& b) {
    unsigned code = kInside;
    if (x < b.left) code |= kLeft;
    if (x > b.right) code |= kRight;
    if (y < b.top) code |= kAbove;
    if (y > b.bottom) code |= kBelow;
    return code;
}

// The y where the line through (x1, y1) and (x2, y2) crosses x = edge, measured from the end
// nearer to the edge: its distance to the edge, and so the rounding, is the smaller.
double AtX(double edge, double x1, double y1, double x2, double y2) {
    const double slope = (y2 - y1) / (x2 - x1);
    if (std::fabs(edge - x1) <= std::fabs(edge - x2)) return y1 + (edge - x1) * slope;
    return y2 + (edge - x2) * slope;
}

}  // namespace

bool ClipSegment(Segment& s, const ClipBox& box) {
    if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) || !std::isfinite(s.y2)) return false;
    // Cohen-Sutherland: move an outside end onto the edge it lies beyond, until both ends are
    // inside or both beyond one edge. Each move puts one coordinate exactly on an edge, so four
    // moves an end are the most there can be; the bound only guards against rounding.
    unsigned a = Outside(s.x1, s.y1, box), b = Outside(s.x2, s.y2, box);
    for (int step = 0; step < 16; ++step) {
        if ((a | b) == kInside) return true;
        if (a & b) return false;
        const bool moveFirst = a != kInside;
        const unsigned code = moveFirst ? a : b;
        double& mx = moveFirst ? s.x1 : s.x2;
        double& my = moveFirst ? s.y1 : s.y2;
        const double kx = moveFirst ? s.x2 : s.x1, ky = moveFirst ? s.y2 : s.y1;
        if (code & (kLeft | kRight)) {
            const double edge = (code & kLeft) ? box.left : box.right;
            my = AtX(edge, kx, ky, mx, my);
            mx = edge;
        } else {
            const double edge = (code & kAbove) ? box.top : box.bottom;
            mx = AtX(edge, ky, kx, my, mx);  // the same with the axes swapped
            my = edge;
        }
        (moveFirst ? a : b) = Outside(mx, my, box);
    }
    return false;
}

}  // namespace gfx
