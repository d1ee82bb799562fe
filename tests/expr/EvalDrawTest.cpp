// Curve tracing against the recording canvas: where the samples are taken and drawn, in which
// colour and width, and what the tracer leaves behind.
#include <cmath>
#include <stdexcept>

#include "EvalFixture.h"

namespace {

using fake::DrawCall;
using EvalDraw = EvalTest;

TEST_F(EvalDraw, SamplesTheFiveHundredColumnsInSinglePrecision) {
    std::vector<double> xs;
    exprs().Parser[0]->DefineFun1("probe", evaltest::RecordArgument, &xs, false);
    Only({{0, "probe(x)"}});
    Trace();
    ASSERT_EQ(xs.size(), 500u);
    EXPECT_EQ(xs[0], -5.0);
    EXPECT_EQ(xs[1], -4.980000019073486);
    EXPECT_EQ(xs[250], 4.76837158203125e-07);
    EXPECT_EQ(xs[499], 4.9800004959106445);
    EXPECT_EQ(exprs().x, xs[499]) << "x keeps the last abscissa";
    for (double x : xs) EXPECT_EQ(x, static_cast<double>(static_cast<float>(x)));
}

TEST_F(EvalDraw, ConstantsLandOnTheirRowsAcrossEveryColumn) {
    const struct {
        const char* text;
        float row;
    } cases[] = {{"0", 250}, {"1", 200}, {"5", 0}, {"-5", 500}, {"2.5", 125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Only({{0, c.text}});
        Trace();
        std::vector<DrawCall> curve = Curve();
        ASSERT_EQ(curve.size(), 500u);
        EXPECT_EQ(curve[0].op, DrawCall::Rect);
        EXPECT_EQ(curve[0].x1, 0.0f);
        EXPECT_EQ(curve[0].y1, c.row);
        EXPECT_EQ(curve[0].x2, 1.0f);
        EXPECT_EQ(curve[0].y2, 1.0f);
        for (int col = 1; col < 500; ++col) {
            const DrawCall& line = curve[col];
            ASSERT_EQ(line.op, DrawCall::Line);
            EXPECT_EQ(line.x1, float(col - 1));
            EXPECT_EQ(line.x2, float(col));
            EXPECT_EQ(line.y1, c.row);
            EXPECT_EQ(line.y2, c.row);
            EXPECT_TRUE(line.lastPixel);
        }
    }
}

TEST_F(EvalDraw, FollowsTheViewOfThePlot) {
    // Column 250 shows world x = -Offset[0]; rows 250 and 0 show Offset[1] and Offset[1] + Scale.
    graph().Scale = 2.0f;
    graph().Offset[0] = 1.0f;
    graph().Offset[1] = 0.5f;
    std::vector<double> xs;
    exprs().Parser[0]->DefineFun1("probe", evaltest::RecordArgument, &xs, false);
    Only({{0, "probe(x)*0 + 0.5"}, {1, "2.5"}});
    Trace();
    ASSERT_EQ(xs.size(), 500u);
    EXPECT_EQ(xs[0], -3.0);
    EXPECT_NEAR(xs[250], -1.0, 1e-6);
    EXPECT_EQ(CurveOf(0).back().y2, 250.0f);
    EXPECT_EQ(CurveOf(1).back().y2, 0.0f);
}

// Each step of the row is rounded to single precision in its own order; the real-number
// formula rounded once lands a fraction of a pixel elsewhere in the cases below.
TEST_F(EvalDraw, RowsAreComputedStepByStepInSinglePrecision) {
    const struct {
        float scale, offsetX, offsetY;
        int column;
        float row;
    } cases[] = {
        {5.0f, 0.0f, 0.0f, 8, 1059.8564453125f},     {5.0f, 0.0f, 0.0f, 13, 1010.6885986328125f},
        {5.0f, 0.0f, 0.0f, 16, 982.1658935546875f},  {5.0f, 0.0f, 0.0f, 480, -445.2574462890625f},
        {5.0f, 0.0f, 0.0f, 498, -621.60009765625f},  {3.0f, 0.7f, -0.4f, 0, 819.6786499023438f},
        {3.0f, 0.7f, -0.4f, 250, 220.75f},           {3.0f, 0.7f, -0.4f, 499, 74.07678985595703f},
    };
    Only({{0, "x*x*x/7"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        graph().Scale = c.scale;
        graph().Offset[0] = c.offsetX;
        graph().Offset[1] = c.offsetY;
        Trace();
        std::vector<DrawCall> curve = Curve();
        ASSERT_EQ(curve.size(), 500u);
        EXPECT_EQ(curve[c.column].op == DrawCall::Rect ? curve[c.column].y1 : curve[c.column].y2, c.row);
    }
}

TEST_F(EvalDraw, NonFiniteSamplesAreSkippedAndBridged) {
    Only({{0, "sqrt(x)"}});
    Trace();
    std::vector<DrawCall> curve = Curve();
    ASSERT_EQ(curve.size(), 250u);
    EXPECT_EQ(curve[0].op, DrawCall::Rect);
    EXPECT_EQ(curve[0].x1, 250.0f);
    EXPECT_EQ(curve[1].op, DrawCall::Line);
    EXPECT_EQ(curve[1].x1, 250.0f);
    EXPECT_EQ(curve[1].x2, 251.0f);

    // A gap in the middle: the line runs from the last sample before it to the first after it.
    Only({{0, "abs(x)<0.99 ? 0/0 : 1"}});
    Trace();
    curve = Curve();
    int bridges = 0;
    for (const auto& c : curve) {
        if (c.op == DrawCall::Line && c.x2 - c.x1 > 1.0f) {
            ++bridges;
            EXPECT_EQ(c.x1, 200.0f);
            EXPECT_EQ(c.x2, 300.0f);
        }
    }
    EXPECT_EQ(bridges, 1);
    EXPECT_EQ(curve.size(), 401u);
}

TEST_F(EvalDraw, FinitePolesAreDrawnAsSteepLines) {
    Only({{0, "1/x"}});
    Trace();
    std::vector<DrawCall> curve = Curve();
    ASSERT_EQ(curve.size(), 500u);
    const DrawCall& pole = curve[250];
    EXPECT_EQ(pole.x1, 249.0f);
    EXPECT_EQ(pole.y1, 2750.06201171875f);
    EXPECT_EQ(pole.x2, 250.0f);
    EXPECT_NEAR(pole.y2, -1.05e8, 0.01e8);
}

TEST_F(EvalDraw, EachSlotInItsColourAndWidthLaterSlotsOnTop) {
    Only({{0, "x"}, {4, "-x"}, {9, "x*x"}});
    exprs().Bold[4] = 1.0f;
    rig.canvas.SetAlpha(0.25f);
    Trace();
    for (int k : {0, 4, 9}) {
        SCOPED_TRACE(k);
        std::vector<DrawCall> curve = CurveOf(k);
        ASSERT_EQ(curve.size(), 500u);
        for (const auto& c : curve) {
            EXPECT_EQ(c.state.lineWidth, k == 4 ? 2.0f : 1.0f);
            EXPECT_EQ(c.state.alpha, 1.0f);
        }
    }
    // Drawn in slot order: everything of slot 0, then 4, then 9.
    std::vector<DrawCall> curve = Curve();
    ASSERT_EQ(curve.size(), 1500u);
    EXPECT_EQ(curve[0].state.r, app->SlotColors[0][0]);
    EXPECT_EQ(curve[500].state.r, app->SlotColors[4][0]);
    EXPECT_EQ(curve[1000].state.r, app->SlotColors[9][0]);
}

TEST_F(EvalDraw, SkipsSlotsThatAreOffOrBlank) {
    Only({{2, "x"}, {3, ""}, {5, " \t\r\n "}});
    exprs().Expr[6] = "x";
    Trace();
    EXPECT_EQ(Curve().size(), 500u);
    EXPECT_EQ(CurveOf(2).size(), 500u);
    EXPECT_EQ(ErrorText(), "");
    // With nothing on, nothing is drawn and the box is still emptied.
    app->Gui.txtError->SetText("old message");
    Only({});
    Trace();
    EXPECT_TRUE(rig.canvas.calls.empty());
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(EvalDraw, LeavesWidthOneAlphaOneAndWhiteOnEveryWayOut) {
    auto expectRestored = [&] {
        const gfx::DrawState& s = rig.canvas.State();
        EXPECT_EQ(s.lineWidth, 1.0f);
        EXPECT_EQ(s.alpha, 1.0f);
        EXPECT_EQ(s.r, 255);
        EXPECT_EQ(s.g, 255);
        EXPECT_EQ(s.b, 255);
    };
    auto disturb = [&] {
        rig.canvas.SetColor(1, 2, 3);
        rig.canvas.SetAlpha(0.5f);
        rig.canvas.SetLineWidth(3.0f);
    };
    disturb();
    Only({});
    Trace();
    expectRestored();

    disturb();
    Only({{1, "x"}});
    exprs().Bold[1] = 1.0f;
    Trace();
    expectRestored();

    // An error in a bold slot ends the tracing with the same state.
    disturb();
    Only({{1, "x+"}});
    Trace();
    EXPECT_EQ(ErrorText(), "f1: Unexpected end of expression at position 3");
    expectRestored();

    // An exception that is no evaluator error passes through, still leaving the state.
    exprs().Parser[2]->DefineFun1("boom", [](void*, double) -> double { throw std::logic_error("boom"); },
                                  &rig, false);
    disturb();
    Only({{0, "x"}, {2, "boom(x)"}});
    exprs().Bold[2] = 1.0f;
    EXPECT_THROW(exprs().EvalDraw(), std::logic_error);
    expectRestored();
}

TEST_F(EvalDraw, TheFirstErrorEndsTheFrameUntilItIsCorrected) {
    for (int k = 0; k < 10; ++k) {
        exprs().Expr[k] = "x+" + std::to_string(k);
        exprs().Enable[k] = 1;
    }
    exprs().Expr[3] = "x*";
    exprs().Expr[6] = "(x";  // also wrong, but never reached
    for (int frame = 0; frame < 2; ++frame) {
        Trace();
        EXPECT_EQ(ErrorText(), "f3: Unexpected end of expression at position 3");
        for (int k = 0; k < 10; ++k) EXPECT_EQ(CurveOf(k).size(), k < 3 ? 500u : 0u) << k;
    }
    exprs().Expr[3] = "x*3";
    Trace();
    EXPECT_EQ(ErrorText(), "f6: Missing parenthesis");
    exprs().Expr[6] = "(x)";
    Trace();
    EXPECT_EQ(ErrorText(), "");
    for (int k = 0; k < 10; ++k) EXPECT_EQ(CurveOf(k).size(), 500u) << k;
}

TEST_F(EvalDraw, AnErrorPartWayKeepsWhatWasDrawnBeforeIt) {
    // Slot 1 fails only where the branch that calls the broken slot 8 is taken (x > 0).
    Only({{0, "1"}, {1, "x<=0 ? 2 : f8(x)"}, {2, "3"}});
    exprs().Expr[8] = "x+";
    Trace();
    EXPECT_EQ(ErrorText(), "f1: Unexpected end of expression at position 3");
    EXPECT_EQ(CurveOf(0).size(), 500u);
    EXPECT_EQ(CurveOf(1).size(), 250u);
    EXPECT_EQ(CurveOf(2).size(), 0u);
}

}  // namespace
