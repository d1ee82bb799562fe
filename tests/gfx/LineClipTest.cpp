/*
 * Checks gfx::ClipSegment against a fixed box. A table of segments gives, for each one, whether
 * any part is visible and where the cut ends must land. Each row is clipped in place and its ends
 * are compared within 1e-6. The rows cover ends as far out as 1e30, both ends outside the box,
 * diagonals near a corner, and infinite or NaN ends, which must be refused. A second test requires
 * a coordinate that was cut to equal the edge exactly.
 */
#include "gfx/LineClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using gfx::ClipBox;
using gfx::ClipSegment;
using gfx::Segment;

// The plot square of the window with a two-pixel margin, pixel centres at .5.
constexpr ClipBox kBox{-2, -2, 502, 502};
// Non-finite ends: the table expects ClipSegment to return false for an end at infinity or NaN
// rather than cut it.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One table row; `out` is compared only when `visible` is true, so hidden rows leave it
// value-initialised.
struct Case {
    const char* name;
    Segment in;
    bool visible;
    Segment out;  // when visible
};

TEST(LineClip, CutsEveryLineToItsPartInsideTheBox) {
    // Worked corners: (-12, 20) to (20, -12) lies on x + y = 8, so it meets x = -2 at y = 10 and y
    // = -2 at x = 10; x + y = -4 touches only the corner (-2, -2); x + y = -6 meets x = -2 at y =
    // -4, outside the box, so it is hidden; the pole row crosses y = 0 halfway, at x = 251.
    const Case cases[] = {
        {"inside, unchanged", {10.5, 20.5, 400.25, 300.75}, true, {10.5, 20.5, 400.25, 300.75}},
        {"on the edges, unchanged", {-2, -2, 502, 502}, true, {-2, -2, 502, 502}},
        {"vertical edge down to 1e8", {250.5, 250.5, 250.5, 1e8}, true, {250.5, 250.5, 250.5, 502}},
        {"vertical edge down to 1e9", {250.5, 250.5, 250.5, 1e9}, true, {250.5, 250.5, 250.5, 502}},
        {"vertical edge down to 1e12", {250.5, 250.5, 250.5, 1e12}, true, {250.5, 250.5, 250.5, 502}},
        {"vertical edge down to 1e20", {250.5, 250.5, 250.5, 1e20}, true, {250.5, 250.5, 250.5, 502}},
        {"vertical edge down to 1e30", {250.5, 250.5, 250.5, 1e30}, true, {250.5, 250.5, 250.5, 502}},
        {"vertical edge up to -1e12", {250.5, 250.5, 250.5, -1e12}, true, {250.5, 250.5, 250.5, -2}},
        {"far end first", {250.5, -1e12, 250.5, 250.5}, true, {250.5, -2, 250.5, 250.5}},
        {"both ends outside, across", {250.5, -1e12, 250.5, 1e12}, true, {250.5, -2, 250.5, 502}},
        {"pole: one column over, 1e30 to -1e30", {250.5, 1e30, 251.5, -1e30}, true, {251, 502, 251, -2}},
        {"steep with an end on screen", {250.5, 250.5, 251.5, 1e30}, true, {250.5, 250.5, 250.5, 502}},
        {"horizontal beyond both sides", {-1e15, 100.5, 1e15, 100.5}, true, {-2, 100.5, 502, 100.5}},
        {"diagonal through the corner region", {-12, 8, 8, -12}, true, {-2, -2, -2, -2}},
        {"diagonal cutting the corner", {-12, 20, 20, -12}, true, {-2, 10, 10, -2}},
        {"diagonal missing the corner", {-12, 6, 6, -12}, false, {}},
        {"both beyond the right edge", {600, -1e9, 1e12, 1e9}, false, {}},
        {"both below", {0, 503, 500, 1e30}, false, {}},
        {"an end at infinity", {250.5, 250.5, 250.5, kInf}, false, {}},
        {"an end not a number", {kNaN, 250.5, 250.5, 250.5}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ClipSegment writes the cut ends back into its argument, so a copy keeps the table row
        // intact.
        Segment s = c.in;
        // ASSERT returns from the whole test, so a wrong visibility leaves the remaining rows
        // unchecked.
        ASSERT_EQ(ClipSegment(s, kBox), c.visible);
        if (!c.visible) continue;
        // The cut ends are where the line meets the edge, to well under a thousandth of a pixel.
        EXPECT_NEAR(s.x1, c.out.x1, 1e-6);
        // Each coordinate is checked on its own, so a swapped pair of ends fails.
        EXPECT_NEAR(s.y1, c.out.y1, 1e-6);
        EXPECT_NEAR(s.x2, c.out.x2, 1e-6);
        EXPECT_NEAR(s.y2, c.out.y2, 1e-6);
    }
}

TEST(LineClip, AnEdgeCoordinateIsExactlyTheEdge) {
    // Whatever the slope, the coordinate that was cut is the edge itself, not a rounding of it.
    Segment s{0.5, 0.5, 3e7, 1e30};
    ASSERT_TRUE(ClipSegment(s, kBox));
    // Exact equality, no tolerance: an interpolated y would not come back as 502 bit for bit.
    EXPECT_EQ(s.y2, 502.0);
    EXPECT_GE(s.x2, 0.5);
    EXPECT_LE(s.x2, 0.5 + 1e-6);
}

}  // namespace
