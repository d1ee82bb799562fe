// Segments whose far end lies thousands of millions of pixels away are drawn as their whole part
// inside the plot: the jump of `x>0 ? M : 0` at x = 0 for M from 1e8 to 1e30 and -1e12, and the
// pole of 1/x zoomed in 22 wheel notches (Scale about 0.49), where the segment across the pole has
// both ends far off.
#include <gtest/gtest.h>

#include <string>

#include "ScreenLook.h"

namespace {

// How many rows from `first` to `last` have a pixel of slot 0's red in columns 248 to 252. The
// grid's axis is grey there (red = green); the curve's pixels, antialiased or not, are far redder.
int RedRows(const gfx::Image& shot, int first, int last) {
    int rows = 0;
    for (int y = first; y <= last; ++y) {
        bool red = false;
        look::Each(shot, {248, y, 5, 1}, [&](int, int, look::Rgb c) { red = red || c.r - c.g > 40; });
        rows += red;
    }
    return rows;
}

TEST(SteepSegments, AJumpToAFarValueIsDrawnAcrossTheWholeHalfOfThePlot) {
    look::Screen screen;
    screen.SetSlotText(0, "x>0 ? 1 : 0");
    screen.SwitchSlot(0);
    ASSERT_EQ(screen.Lines(), std::vector<std::string>{"1"});
    // The jump at x = 0 rises from row 250 (value 0) to the top of the plot, or falls to its
    // bottom for a negative value.
    for (const char* value : {"1e8", "1e9", "1e12", "1e20", "1e30", "-1e12"}) {
        const std::string text = std::string("x>0 ? ") + value + " : 0";
        screen.SetSlotText(0, text);
        ASSERT_EQ(screen.app->Exprs.Expr[0], text);
        const bool up = value[0] != '-';
        const int first = up ? 0 : 251, last = up ? 249 : 499;
        EXPECT_EQ(RedRows(screen.Shown(), first, last), last - first + 1) << "x>0 ? " << value << " : 0";
    }
}

TEST(SteepSegments, ThePoleOfOneOverXSpansThePlotZoomedIn) {
    look::Screen screen;
    screen.SetSlotText(0, "1/x");
    screen.SwitchSlot(0);
    ASSERT_EQ(screen.app->Exprs.Expr[0], "1/x");
    screen.rig.input.MoveTo(250, 250);
    for (int notch = 0; notch < 22; ++notch) {
        screen.rig.input.Wheel(1);
        screen.Frame();
    }
    screen.rig.input.MoveTo(-100, -100);
    screen.Frames(2);
    EXPECT_NEAR(screen.app->Graph.Scale, 0.49f, 0.01f);
    EXPECT_EQ(RedRows(screen.Shown(), 0, 499), 500);
}

}  // namespace
