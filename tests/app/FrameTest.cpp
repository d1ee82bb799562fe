/*
 * Checks the frame-rate counter on its own and, through the application fixture, one turn of the
 * main loop. The loop tests cover when a turn ends the program and what a drawn frame puts on the
 * fake canvas, in what order. The last test covers the state that start-up leaves.
 */
#include "app/AppFixture.h"
#include "platform/Keys.h"

namespace {

using FrameTest = AppTest;

TEST(FrameRateCounter, ShowsZeroForTheFirstSecondThenTheFramesBetweenResets) {
    app::FrameRateCounter rate;
    std::uint32_t now = 5000;
    EXPECT_EQ(rate.FrameRate(now), 0);  // the first call always resets
    // 34 ms frames: 29 of them fit before the deadline, the 30th (at 1020 ms) resets.
    int shown = -1;
    // Frames at 34, 68 … 986 ms after the reset stay inside the second and keep showing 0, the
    // figure from the first call's reset.
    for (int k = 1; k <= 29; ++k) EXPECT_EQ(rate.FrameRate(now + 34 * k), 0);
    EXPECT_EQ(rate.FrameRate(now + 1020), 29) << "the resetting frames belong to neither window";
    // Then paced at 60 per second.
    now += 1020;
    // Frame k comes at k*1000/60 ms by integer division, so the 60th lands exactly on 1000 ms and
    // the 61st, at 1016 ms, reports the 60 frames before it.
    for (int k = 1; k <= 61; ++k) shown = rate.FrameRate(now + (k * 1000) / 60);
    EXPECT_EQ(shown, 60);
}

TEST(FrameRateCounter, SurvivesTheClockWrappingPastTheSignedRange) {
    app::FrameRateCounter rate;
    rate.FrameRate(0x7FFFFF00u);
    // The times cross 0x80000000, where a signed reading of the clock turns negative; the figure
    // must stay non-negative throughout.
    for (std::uint32_t t = 0x7FFFFF00u; t != 0x80000400u; t += 16) EXPECT_GE(rate.FrameRate(t), 0);
}

TEST_F(FrameTest, EscapeOrCloseEndTheLoopBeforeAFrameIsDrawn) {
    EXPECT_TRUE(Frame());
    rig.input.Tap(plat::vk::Escape);
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(rig.canvas.calls.empty());
    rig.input.Close();
    EXPECT_FALSE(Frame());
    // The close request ends only the turn that reads it; the next turn runs again.
    EXPECT_TRUE(Frame());
}

TEST_F(FrameTest, EscapeQuitsEvenWhileATextBoxHasTheFocus) {
    gui().txtExpr[3]->SetFocus();
    Frame();
    rig.input.Tap(plat::vk::Escape);
    EXPECT_FALSE(Frame());
}

TEST_F(FrameTest, AFrameClearsDrawsTheRateInPanelFontAndPresents) {
    rig.input.MoveTo(700, 200);
    Frame();
    const auto& calls = rig.canvas.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, fake::DrawCall::Cls);
    EXPECT_EQ(calls.back().op, fake::DrawCall::Flip);
    // The rate is the last text of the frame: at (1, 1), white, panel font, whole viewport.
    const fake::DrawCall* rate = nullptr;
    for (const auto& c : calls)
        if (c.op == fake::DrawCall::Text) rate = &c;
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text, "0");
    EXPECT_EQ(rate->x1, 1.0f);
    EXPECT_EQ(rate->y1, 1.0f);
    EXPECT_EQ(rate->state.font, app->PanelFont.get());
    // Channels run to 255, so a sum of 765 means all three are at full: white.
    EXPECT_EQ(rate->state.r + rate->state.g + rate->state.b, 3 * 255);
    EXPECT_EQ(rate->state.alpha, 1.0f);
    EXPECT_EQ(rate->state.viewport, (gfx::Rect{0, 0, 1000, 500}));
}

TEST_F(FrameTest, ReadOutIsDrawnAtItsPlacesAfterTheRate) {
    rig.input.MoveTo(250, 250);
    Frame();
    std::vector<fake::DrawCall> texts = rig.canvas.Of(fake::DrawCall::Text);
    ASSERT_GE(texts.size(), 3u);
    const auto& x = texts[texts.size() - 2];
    const auto& y = texts[texts.size() - 1];
    // At the start view the pointer at (250, 250) reads 0 on both axes; the read-out lines sit at
    // y 10 and 20, below the rate at y 1.
    EXPECT_EQ(x.text, "X:0.00000000");
    EXPECT_EQ(x.x1, 1.0f);
    EXPECT_EQ(x.y1, 10.0f);
    EXPECT_EQ(y.text, "Y:0.00000000");
    EXPECT_EQ(y.y1, 20.0f);
}

TEST_F(FrameTest, StartUpLeavesTheOrderAndTheDefaults) {
    EXPECT_EQ(tGui::A, 0.0);
    EXPECT_EQ(tGui::D, 0.0);
    ASSERT_EQ(app->SlotColors.size(), 10u);
    EXPECT_EQ(app->SlotColors[7], (std::vector<int>{219, 112, 147}));
    EXPECT_EQ(graph().Scale, 5.0f);
    EXPECT_EQ(exprs().Expr[5], "(b*x)*Exp(1.0-b*x)") << "read from the panel, unchanged";
}

}  // namespace
