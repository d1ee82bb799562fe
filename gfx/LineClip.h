#pragma once
// Cutting a line to the part that can show in a rectangle, in double precision.
//
// The renderer turns window coordinates into fixed point; ends thousands of millions of pixels
// away overflow it and the line is lost or drawn half. Every line is therefore cut to its part
// inside the drawing area (with a margin) before it is handed over, whatever its ends.
namespace gfx {

struct Segment {
    double x1, y1, x2, y2;
};

struct ClipBox {
    double left, top, right, bottom;  // closed: a point on an edge is inside
};

// Replaces `s` by its part inside `box` and returns true; returns false when no part of it is
// inside or an end is not finite. A coordinate cut at an edge lies exactly on that edge; the
// other one is interpolated from the end nearer to that edge, so that a far end (1e30) costs no
// precision when the other end lies near the area. (With both ends that far away in both
// directions the rounding of their distance shows; no caller draws such lines.)
bool ClipSegment(Segment& s, const ClipBox& box);

}  // namespace gfx
