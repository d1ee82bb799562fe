/*
 * Checks which tile rectangles ScreenTiles reports as changed between two frames of drawing steps,
 * each step an area plus a fingerprint of what it draws. Changed records one frame, ends it,
 * records a second and returns what the second EndFrame reports; Describe turns that into text so
 * each case compares one string. Other tests show that the first frame and an EndFrame(true)
 * report the whole window, and that Fingerprint tells apart differing bytes, lengths and third
 * arguments.
 */
#include "gfx/ScreenTiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using gfx::Rect;
using gfx::ScreenTiles;

// One drawing step: the window area it touches and a fingerprint of what it draws, so equal
// fingerprints over one area stand for the same drawing.
struct Step {
    Rect area;
    std::uint64_t fingerprint;
};

// A 1000 by 500 window in tiles of 100: ten columns, five rows.
std::vector<Rect> Changed(const std::vector<Step>& before, const std::vector<Step>& after) {
    ScreenTiles tiles(1000, 500, 100);
    for (const Step& s : before) tiles.Add(s.area, s.fingerprint);
    // The first EndFrame always reports the whole window, so its result is dropped and only the
    // second frame's comparison is returned.
    tiles.EndFrame();
    for (const Step& s : after) tiles.Add(s.area, s.fingerprint);
    return tiles.EndFrame();
}

// Each rectangle becomes "WxH+X+Y " with a trailing space, so an empty list gives "" and the order
// of the rectangles counts.
std::string Describe(const std::vector<Rect>& rects) {
    std::string out;
    for (const Rect& r : rects)
        out += std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
               std::to_string(r.y) + " ";
    return out;
}

TEST(ScreenTiles, RedrawsExactlyTheTilesWhoseDrawingChanged) {
    const Step clear{{0, 0, 1000, 500}, 1};
    const Step plot{{0, 0, 500, 500}, 2}, movedPlot{{0, 0, 500, 500}, 3};
    const Step label{{510, 10, 80, 15}, 4}, otherLabel{{510, 10, 80, 15}, 5};
    const Step box{{650, 120, 20, 20}, 6};
    struct Case {
        const char* name;
        std::vector<Step> before, after;
        const char* changed;
    };
    // Worked case: the step at (650, 150) of 10 by 100 spans y 150 to 249, rows 1 and 2 of column
    // 6, giving one 100x200 rectangle at (600, 100).
    const Case cases[] = {
        {"the same frame again", {clear, plot, label}, {clear, plot, label}, ""},
        {"the plot moved: its tiles, merged", {clear, plot, label}, {clear, movedPlot, label}, "500x500+0+0 "},
        {"a label's text changed", {clear, plot, label}, {clear, plot, otherLabel}, "100x100+500+0 "},
        {"steps on different tiles in another order", {clear, label, box}, {clear, box, label}, ""},
        {"a step left out", {clear, plot, box}, {clear, plot}, "100x100+600+100 "},
        {"a step over two rows of one column", {clear}, {clear, Step{{650, 150, 10, 100}, 7}}, "100x200+600+100 "},
        {"spans that differ stay apart", {clear}, {clear, Step{{0, 0, 200, 100}, 7}, Step{{0, 100, 100, 100}, 8}},
         "200x100+0+0 100x100+0+100 "},
        {"an edge tile is cut to the window", {clear}, {clear, Step{{990, 490, 500, 500}, 7}}, "100x100+900+400 "},
        {"outside the window: nothing", {clear}, {clear, Step{{-50, -50, 40, 40}, 7}, Step{{1000, 0, 9, 9}, 8}}, ""},
        {"extreme ints", {clear}, {clear, Step{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 7}, Step{{INT_MAX, 0, INT_MAX, 1}, 8}}, ""},
        {"an empty area", {clear}, {clear, Step{{300, 300, 0, 50}, 7}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(Changed(c.before, c.after)), c.changed) << c.name;
}

// On a tile that two steps share, their order decides its pixels.
TEST(ScreenTiles, OrderOnASharedTileCounts) {
    const Step a{{0, 0, 50, 50}, 1}, b{{10, 10, 50, 50}, 2};
    // Both steps lie wholly in tile (0, 0), and swapping them changes only the order there, yet
    // that tile is reported.
    EXPECT_EQ(Describe(Changed({a, b}, {b, a})), "100x100+0+0 ");
}

TEST(ScreenTiles, TheWholeWindowWhenNothingIsKnownOrAllIsAsked) {
    ScreenTiles tiles(1000, 500, 100);
    tiles.Add(Rect{0, 0, 10, 10}, 1);
    EXPECT_EQ(Describe(tiles.EndFrame()), "1000x500+0+0 ") << "first frame";
    tiles.Add(Rect{0, 0, 10, 10}, 1);
    EXPECT_EQ(Describe(tiles.EndFrame(true)), "1000x500+0+0 ") << "asked for";
    tiles.Add(Rect{0, 0, 10, 10}, 1);
    // The same step again with no request for everything: nothing changed, nothing reported.
    EXPECT_EQ(Describe(tiles.EndFrame()), "");
}

TEST(ScreenTiles, FingerprintsTellBytesAndLengthsApart) {
    const float a[] = {1.0f, 2.0f, 3.0f}, b[] = {1.0f, 2.0f, 3.5f};
    EXPECT_EQ(gfx::Fingerprint(a, sizeof a), gfx::Fingerprint(a, sizeof a));
    EXPECT_NE(gfx::Fingerprint(a, sizeof a), gfx::Fingerprint(b, sizeof b));
    EXPECT_NE(gfx::Fingerprint(a, sizeof a), gfx::Fingerprint(a, 2 * sizeof(float)));
    // The same bytes with a different third argument give a different fingerprint.
    EXPECT_NE(gfx::Fingerprint(a, sizeof a, 1), gfx::Fingerprint(a, sizeof a, 2));
    const unsigned char zeros[9] = {};
    // Eight and nine zero bytes differ only in length, so the length itself must go into the
    // fingerprint.
    EXPECT_NE(gfx::Fingerprint(zeros, 8), gfx::Fingerprint(zeros, 9));
}

}  // namespace
