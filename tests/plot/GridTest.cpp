/*
 * Tests the plot grid through the application fixture. Each case sets the graph's Scale and
 * Offset, clears the recording canvas, calls DrawGrid and inspects only the calls it recorded. The
 * checks cover where vertical lines fall and how grey they are, the labels beside them, the line
 * spacing PWtoScale as the scale grows, and the draw state left behind. They also check that
 * extreme or invalid views still make a bounded number of calls.
 */
#include <cmath>
#include <limits>

#include "app/AppFixture.h"

namespace {

class GridTest : public AppTest {
protected:
    // Draws the grid alone and returns its calls.
    std::vector<fake::DrawCall> Grid(float scale, float ox = 0, float oy = 0) {
        graph().Scale = scale;
        graph().Offset[0] = ox;
        graph().Offset[1] = oy;
        // Clearing first leaves only the grid's own calls in the returned record.
        rig.canvas.Clear();
        graph().DrawGrid();
        return rig.canvas.calls;
    }
    // A line whose two x ends are equal is vertical; horizontal lines and text are left out.
    static std::vector<fake::DrawCall> Vertical(const std::vector<fake::DrawCall>& calls) {
        std::vector<fake::DrawCall> out;
        for (const auto& c : calls)
            if (c.op == fake::DrawCall::Line && c.x1 == c.x2) out.push_back(c);
        return out;
    }
};

TEST_F(GridTest, InitialViewHasLinesEveryFiftyPixelsWithLabelsMinusFiveToFive) {
    // At scale 5 there are 50 px per world unit, so the 500 px square shows ten units, from -5 to
    // 5, and the axis falls at x 250.
    auto calls = Grid(5);
    EXPECT_EQ(graph().PWtoScale, 50.0f);
    std::map<float, int> vertical;  // x -> grey level
    // The grey level is read from the red component; if two lines shared an x, the later one would
    // win.
    for (const auto& c : Vertical(calls)) vertical[c.x1] = c.state.r;
    // k 0 to 9 covers x 0 to 450; x 500 is the square's edge and is not required.
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(vertical.count(50.0f * k)) << k;
    EXPECT_EQ(vertical[250.0f], 200) << "the axis is light";
    EXPECT_EQ(vertical[300.0f], 100);
    EXPECT_EQ(vertical[0.0f], 100);
    // Labels of vertical lines sit 2 px right of the line with their top at 490.
    std::map<float, std::string> bottom;
    for (const auto& c : calls)
        if (c.op == fake::DrawCall::Text && c.y1 == 490.0f) bottom[c.x1] = c.text;
    EXPECT_EQ(bottom[2.0f], "-5");
    EXPECT_EQ(bottom[252.0f], "0");
    // Each bottom label is its line's x plus 2: -5 at 2, 0 at 252, 4 at 452. No label is required
    // at 500.
    EXPECT_EQ(bottom[452.0f], "4");
    // Horizontal labels at x 1, 2 px below their line: 5 at the top row down to -4.
    std::map<float, std::string> left;
    for (const auto& c : calls)
        if (c.op == fake::DrawCall::Text && c.x1 == 1.0f) left[c.y1] = c.text;
    EXPECT_EQ(left[2.0f], "5");
    EXPECT_EQ(left[252.0f], "0");
    // The left labels go the other way, since world y grows upward: the line at y 0 carries 5 and
    // the line at y 450 carries -4.
    EXPECT_EQ(left[452.0f], "-4");
}

TEST_F(GridTest, StepGrowsWithTheScale) {
    struct Case { float scale; float spacing; const char* secondLabel; };
    // Each spacing is step × 250 / scale, where step is the world units between lines. At 20 there
    // are 12.5 px per unit and step 2 gives 25. At 19.9 step 1 gives about 12.56. At 40 step 3
    // gives 18.75, and at 1000 step 51 gives 12.75.
    const Case cases[] = {
        {20.0f, 25.0f, "2"},
        {19.9f, 250.0f / 19.9f, "1"},
        {40.0f, 18.75f, "3"},
        {1000.0f, 12.75f, "51"},
    };
    for (const auto& c : cases) {
        auto calls = Grid(c.scale);
        EXPECT_FLOAT_EQ(graph().PWtoScale, c.spacing) << c.scale;
        bool found = false;
        for (const auto& t : calls)
            if (t.op == fake::DrawCall::Text && t.y1 == 490.0f && t.text == c.secondLabel) found = true;
        EXPECT_TRUE(found) << c.scale;
    }
}

TEST_F(GridTest, OriginOutsideTheSquareStillDrawsTheDarkLinesInside) {
    // Ten units at 50 px is a 500 px shift, a whole number of spacings, so the lines inside stay
    // at x 0 to 450.
    auto calls = Grid(5, 10, 0);  // ox = 500: the vertical axis is at x = 750
    int inside = 0;
    for (const auto& c : Vertical(calls)) {
        EXPECT_NE(c.state.r, 200) << "no light axis is visible at x " << c.x1;
        if (c.x1 >= 0 && c.x1 < 500) ++inside;
    }
    EXPECT_EQ(inside, 10);
}

TEST_F(GridTest, LeavesPanelFontWhiteAndTheWholeWindowAndTouchesNothingElse) {
    // Line width and alpha are set before the grid draws, so the test can see that DrawGrid leaves
    // them as it found them.
    rig.canvas.SetLineWidth(2.0f);
    rig.canvas.SetAlpha(0.5f);
    auto calls = Grid(5);
    for (const auto& c : calls) {
        // While drawing, the grid's viewport is the left 500×500 square and it draws with the
        // panel font.
        EXPECT_EQ(c.state.viewport, (gfx::Rect{0, 0, 500, 500}));
        EXPECT_EQ(c.state.lineWidth, 2.0f);
        EXPECT_EQ(c.state.font, app->PanelFont.get());
    }
    const auto& s = rig.canvas.State();
    EXPECT_EQ(s.viewport, (gfx::Rect{0, 0, 1000, 500}));
    // Afterwards the colour is white (all three components 255) and the viewport is the whole
    // 1000×500 window again.
    EXPECT_EQ(s.r + s.g + s.b, 3 * 255);
    EXPECT_EQ(s.font, app->PanelFont.get());
    EXPECT_EQ(s.lineWidth, 2.0f);
    EXPECT_EQ(s.alpha, 0.5f);
}

TEST_F(GridTest, EveryViewIsBoundedAndDrawsWhatIsVisible) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float scale, ox, oy; bool linesInside; };
    // Huge, infinite and negative scales and far offsets must still draw lines inside the square.
    // NaN, zero and tiny views need not draw anything, but every case is held to at most 600
    // calls.
    const Case cases[] = {
        {1e12f, 0, 0, true},       {5, 1e9f, 0, true},      {5, 0, -1e9f, true},
        {4.3e10f, 1e5f, 1e5f, true}, {5, 1e30f, 1e30f, true}, {3.0e38f, 0, 0, true},
        {inf, 0, 0, true},         {nan, 0, 0, false},      {5, nan, inf, false},
        {0.0f, 0, 0, false},       {-5, 0, 0, true},        {1e-30f, 1e-20f, 0, false},
    };
    for (const auto& c : cases) {
        auto calls = Grid(c.scale, c.ox, c.oy);
        EXPECT_LE(calls.size(), 600u) << c.scale << " " << c.ox << " " << c.oy;
        bool inside = false;
        for (const auto& l : calls)
            if (l.op == fake::DrawCall::Line && l.x1 >= 0 && l.x1 <= 500 && l.y1 >= 0 && l.y1 <= 500) inside = true;
        if (c.linesInside) {
            EXPECT_TRUE(inside) << c.scale << " " << c.ox << " " << c.oy;
        }
        // The viewport is checked after every case, including those that may draw nothing.
        EXPECT_EQ(rig.canvas.State().viewport, (gfx::Rect{0, 0, 1000, 500}));
    }
}

TEST_F(GridTest, FarAwayLinesKeepTheirSpacingAndLabels) {
    // The origin 1e9 world units to the left: the lines in view carry labels near 1e9.
    auto calls = Grid(5, -1e9f, 0);
    auto lines = Vertical(calls);
    ASSERT_GE(lines.size(), 10u);
    std::vector<float> xs;
    for (const auto& l : lines) xs.push_back(l.x1);
    std::sort(xs.begin(), xs.end());
    // The tolerance is loose, so the gaps may lie anywhere from -50 to 150 px; single precision
    // cannot place lines this far out exactly.
    for (std::size_t k = 1; k < xs.size(); ++k) EXPECT_NEAR(xs[k] - xs[k - 1], 50.0f, 100.0f);
    bool labelled = false;
    for (const auto& t : calls)
        if (t.op == fake::DrawCall::Text && t.y1 == 490.0f && t.text.size() >= 10) labelled = true;
    EXPECT_TRUE(labelled);
}

}  // namespace
