/*
 * Runs whole frames through the fixture's scripted input and checks how the plot responds. It
 * covers the hit test of the 500×500 square, panning by drag with its printed offset, zooming by
 * keys and wheel with its limits, reset, and the coordinate read-out. Many expectations are exact
 * single-precision values, so the order and precision of the zoom and pan arithmetic must not
 * change.
 */
#include <cmath>

#include "app/AppFixture.h"
#include "platform/Keys.h"

namespace {

using NavigationTest = AppTest;

TEST_F(NavigationTest, PointerInsideThePlotSquareOnlyUpTo499) {
    struct Case { int x, y, inside; };
    // The pointer is inside only when both x and y lie from 0 to 499; 500 on either axis is
    // outside.
    const Case cases[] = {{0, 0, 1},  {499, 499, 1}, {500, 250, 0}, {250, 500, 0},
                          {-1, 10, 0}, {10, -1, 0},  {250, 250, 1}, {999, 0, 0}};
    for (const auto& c : cases) {
        rig.input.MoveTo(c.x, c.y);
        Frame();
        EXPECT_EQ(graph().MouseOver(), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(NavigationTest, DragTenPixelsRightPansByAFifthAndPrintsTheOffset) {
    rig.input.MoveTo(200, 200);
    Frame();
    rig.input.ButtonDown(1);
    Frame();  // press: dragging starts, no movement yet
    rig.input.MoveTo(210, 200);
    Frame();
    // A 10 px move at scale 5 pans 10 × 5 × 0.004 = 0.2 world units. The printed line shows that
    // float to nine significant digits.
    EXPECT_EQ(graph().Offset[0], 0.200000018f);
    EXPECT_EQ(graph().Offset[1], 0.0f);
    ASSERT_FALSE(rig.out.lines.empty());
    EXPECT_EQ(rig.out.lines.back(), "0.200000018");
    // Moved in the frame that sees the release: the drag is over, nothing pans or prints.
    const size_t printed = rig.out.lines.size();
    // Release and movement land in the same frame, so the release ends the drag before the move
    // can pan.
    rig.input.ButtonUp(1);
    rig.input.MoveTo(230, 200);
    Frame();
    EXPECT_EQ(gui().Dragging, 0);
    EXPECT_EQ(graph().Offset[0], 0.200000018f);
    EXPECT_EQ(rig.out.lines.size(), printed);
}

// A drag that starts over the panel is held until the pointer reaches the square. Its first step
// then runs from the last position outside: (480 − 520) × 0.02 = −0.8.
TEST_F(NavigationTest, DragStartedOnThePanelPansOnceThePointerEntersTheSquare) {
    rig.input.MoveTo(700, 300);
    Frame();
    rig.input.ButtonDown(1);
    Frame();
    rig.input.MoveTo(520, 300);
    Frame();
    EXPECT_EQ(graph().Offset[0], 0.0f) << "outside the square nothing pans";
    EXPECT_TRUE(rig.out.lines.empty());
    rig.input.MoveTo(480, 300);  // first frame inside: the step is from the last outside position
    Frame();
    EXPECT_EQ(graph().Offset[0], static_cast<float>(480 - 520) * (5.0f * 0.004f));
    EXPECT_EQ(rig.out.lines.size(), 1u);
}

TEST_F(NavigationTest, HoldingDownSixtyFramesZoomsOutSixtyTimes) {
    rig.input.MoveTo(250, 250);
    rig.input.Press(plat::vk::Down);
    Frames(60);
    rig.input.Release(plat::vk::Down);
    // Three more frames after the release must add no further step.
    Frames(3);
    EXPECT_EQ(graph().Scale, 1522.40979f);  // 5 * 1.1^60 in single precision
}

TEST_F(NavigationTest, ZoomInStopsAtTheLowerLimit) {
    rig.input.MoveTo(250, 250);
    for (int k = 0; k < 31; ++k) {
        rig.input.Wheel(+1);
        Frame();
    }
    // 31 steps of 0.9 from 5 land near 5 × 0.9^31 ≈ 0.1908. The wheel input after that leaves the
    // scale where it is.
    EXPECT_EQ(graph().Scale, 0.190760106f);
    rig.input.Wheel(+3);
    Frame();
    EXPECT_EQ(graph().Scale, 0.190760106f);
}

TEST_F(NavigationTest, UpAndDownTogetherZoomOutThenIn) {
    rig.input.MoveTo(250, 250);
    rig.input.Press(plat::vk::Down);
    rig.input.Press(plat::vk::Up);
    Frame();
    // Both keys act in the same frame, out first (×1.1) and then in (×0.9). The result is compared
    // bit for bit in that order.
    EXPECT_EQ(graph().Scale, 0.9f * (1.1f * 5.0f));
}

TEST_F(NavigationTest, WheelOverThePanelIsDiscarded) {
    rig.input.MoveTo(700, 250);
    // Wheel input over the panel is not kept for when the pointer comes back to the square.
    rig.input.Wheel(-2);
    Frame();
    rig.input.MoveTo(250, 250);
    Frame();
    EXPECT_EQ(graph().Scale, 5.0f);
}

TEST_F(NavigationTest, ResetWinsOverZoomAndWorksWherever) {
    rig.input.MoveTo(250, 250);
    rig.input.Press(plat::vk::Down);
    Frames(3);
    graph().Offset[0] = 3;
    graph().Offset[1] = -2;
    // The reset comes in a frame where Down is still held and the pointer is off the square, yet
    // it still restores scale 5 and the origin.
    rig.input.MoveTo(800, 100);  // over the panel: the reset does not care
    rig.input.Tap(plat::vk::KeyR);
    Frame();
    EXPECT_EQ(graph().Scale, 5.0f);
    EXPECT_EQ(graph().Offset[0], 0.0f);
    EXPECT_EQ(graph().Offset[1], 0.0f);
}

TEST_F(NavigationTest, ZoomingOutStopsBeforeInfinityAndZoomingInComesBack) {
    rig.input.MoveTo(250, 250);
    rig.input.Press(plat::vk::Down);
    // A thousand zoom-out frames would overflow a float without a ceiling, so the scale must stay
    // finite yet above 1e37.
    Frames(1000);
    EXPECT_TRUE(std::isfinite(graph().Scale));
    EXPECT_GT(graph().Scale, 1e37f);
    rig.input.Release(plat::vk::Down);
    rig.input.Press(plat::vk::Up);
    Frames(1000);
    // The same number of zoom-in frames must bring it back down to the floor, so at most 0.2.
    EXPECT_LE(graph().Scale, 0.2f);
}

TEST_F(NavigationTest, PanningAtAnEnormousScaleNeverMakesTheOffsetInfiniteOrNaN) {
    graph().Scale = 3.0e38f;
    rig.input.MoveTo(0, 0);
    rig.input.ButtonDown(1);
    Frame();
    for (int k = 0; k < 20; ++k) {
        // The pointer swings corner to corner at scale 3e38, so each step is a pan of enormous
        // size in world units.
        rig.input.MoveTo(k % 2 ? 0 : 499, k % 2 ? 0 : 499);
        Frame();
        ASSERT_TRUE(std::isfinite(graph().Offset[0]));
        ASSERT_TRUE(std::isfinite(graph().Offset[1]));
    }
}

TEST_F(NavigationTest, ReadOutShowsTheWorldPointUnderThePointer) {
    struct Case { int x, y; const char* X; const char* Y; };
    const Case cases[] = {
        {250, 250, "X:0.00000000", "Y:0.00000000"},
        {0, 0, "X:-5.00000048", "Y:5.00000048"},
    };
    for (const auto& c : cases) {
        rig.input.MoveTo(c.x, c.y);
        Frame();
        EXPECT_TRUE(rig.canvas.HasText(c.X)) << c.x;
        EXPECT_TRUE(rig.canvas.HasText(c.Y)) << c.y;
    }
    // x 500 is outside the square, so no X read-out may be drawn.
    rig.input.MoveTo(500, 250);
    Frame();
    for (const auto& t : rig.canvas.Texts()) EXPECT_NE(t.rfind("X:", 0), 0u) << t;
}

}  // namespace
