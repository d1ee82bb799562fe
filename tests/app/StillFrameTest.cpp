// A frame that would draw the last picture again is not drawn: the canvas shows the last one.
// Every input a frame is made from, changed on its own, must bring a drawn frame with a
// different picture; and the frames shown again must still be counted and still take input.
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "expr/EvalFixture.h"
#include "expr/TraceBudget.h"
#include "platform/Keys.h"

namespace {

class StillFrameTest : public AppTest {
protected:
    StillFrameTest() {
        rig.canvas.keepsPicture = true;
        // Slots 0, 4 and 9 on; slot 9 calls slot 1, which stays off. One slot uses all four
        // parameters.
        exprs().Enable.fill(0);
        exprs().Expr[0] = "x+a+b+c+d";
        for (int k : {0, 4, 9}) exprs().Enable[k] = 1;
        rig.input.MoveTo(990, 290);  // over the panel's right edge, on no widget
    }

    // Runs a frame; true when it was drawn, false when the canvas showed the last picture again.
    bool Drawn() {
        const int repeats = rig.canvas.repeats;
        Frame();
        if (rig.canvas.repeats != repeats) {
            EXPECT_TRUE(rig.canvas.calls.empty()) << "a frame shown again also drew";
            return false;
        }
        EXPECT_FALSE(rig.canvas.calls.empty());
        last = RecordText(rig.canvas.calls);
        return true;
    }

    std::string last;  // the picture of the last drawn frame
};

TEST_F(StillFrameTest, AStillPictureIsShownAgainWithoutEvaluatingOrDrawing) {
    Frames(4);
    for (int k = 0; k < 30; ++k) EXPECT_FALSE(Drawn()) << "frame " << k;
    // Shown again and drawn anew, the picture is the same: a canvas that cannot show it again
    // gets the same frame drawn in full.
    rig.canvas.keepsPicture = false;
    const int printed = static_cast<int>(rig.out.lines.size());
    Frames(4);
    const std::string still = RecordText(rig.canvas.calls);
    rig.canvas.keepsPicture = true;
    EXPECT_FALSE(Drawn());
    rig.canvas.keepsPicture = false;
    EXPECT_TRUE(Drawn());
    EXPECT_TRUE(last == still) << "a frame drawn again differs from the one shown again";
    EXPECT_EQ(static_cast<int>(rig.out.lines.size()), printed) << "a still frame printed something";
}

TEST_F(StillFrameTest, EachInputChangedAloneBringsADrawnFrameWithAnotherPicture) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"committed text of a slot shown", [&] { exprs().Expr[4] = "x*x*x"; }},
        {"committed text of a slot that is off but called by one shown", [&] { exprs().Expr[1] = "x*x*x"; }},
        {"a slot switched on", [&] { exprs().Enable[2] = 1; }},
        {"a slot switched off", [&] { exprs().Enable[4] = 0; }},
        {"a bold flag", [&] { exprs().Bold[0] = 1.0f; }},
        {"parameter a", [&] { tGui::A = 0.5; }},
        {"parameter b", [&] { tGui::B = 0.5; }},
        {"parameter c", [&] { tGui::C = 0.5; }},
        {"parameter d", [&] { tGui::D = 0.5; }},
        {"the scale", [&] { graph().Scale = 2.0f; }},
        {"the offset across", [&] { graph().Offset[0] = 1.0f; }},
        {"the offset down", [&] { graph().Offset[1] = 1.0f; }},
        {"a text that fails", [&] { exprs().Expr[0] = "x+"; }},
        {"the text fixed again", [&] { exprs().Expr[0] = "x"; }},
        {"the focus", [&] { gui().txtExpr[3]->SetFocus(); }},
        {"text typed into the focused box", [&] { rig.input.Type("7"); }},
        {"a box's text set by the program", [&] { gui().txtExpr[5]->SetText("sin(x)"); }},
        {"the cursor in the focused box", [&] { gui().txtExpr[3]->SetCursorPosition(0); }},
        {"the selection", [&] {
             rig.input.Press(plat::vk::Shift);
             rig.input.Tap(plat::vk::End);
             rig.input.Release(plat::vk::Shift);
         }},
        {"a slider moved by the program", [&] { gui().sldVar[2]->SetValue(700); }},
        {"a Max box's text", [&] { gui().txtMax[2]->SetText("5"); }},
        {"a check box ticked by the program", [&] { gui().chkBold[7]->SetValue(1); }},
        {"a check box clicked", [&] {
             rig.input.MoveTo(gui().chkEnable[6]->ScreenX() + 2, gui().chkEnable[6]->ScreenY() + 2);
             rig.input.Click(1);
         }},
        {"the pointer onto the plot (the read-out)", [&] { rig.input.MoveTo(100, 100); }},
        {"the pointer within the plot", [&] { rig.input.MoveTo(101, 100); }},
        {"the pointer onto a widget", [&] {
             rig.input.MoveTo(gui().txtMin[1]->ScreenX() + 3, gui().txtMin[1]->ScreenY() + 3);
         }},
        {"the tip's time come", [&] { rig.clock.Advance(600); }},
        {"the frame-rate figure", [&] { rig.clock.Advance(1500); }},
        {"the view reset with R", [&] { rig.input.Tap(plat::vk::KeyR); }},
    };
    for (const Case& c : cases) {
        Frames(4);
        ASSERT_FALSE(Drawn()) << "not still before: " << c.what;
        // The still picture, drawn in full by a canvas that cannot show it again.
        rig.canvas.keepsPicture = false;
        ASSERT_TRUE(Drawn());
        const std::string still = last;
        rig.canvas.keepsPicture = true;
        c.change();
        EXPECT_TRUE(Drawn()) << c.what;
        // What the panel's update changes (the view reset by R) shows from the next frame on.
        bool differs = last != still;
        if (Drawn()) differs = differs || last != still;
        EXPECT_TRUE(differs) << c.what;
    }
}

TEST_F(StillFrameTest, ALongErrorMessageLeavesTheStillPictureStill) {
    // The library's message names the unknown token whole, so it is over 4,096 characters long:
    // the Error box's text is then compared by its stamp, not its content.
    exprs().Expr[0] = "x+" + std::string(5000, 'q');
    Frames(4);
    ASSERT_GT(gui().txtError->GetText().size(), 4096u);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(Drawn()) << "frame " << k;
}

TEST_F(StillFrameTest, FramesFollowEachOtherUntilTracingIsDoneThenTheyStandStill) {
    // Slot 4's values cost a millisecond each: half a second to trace, several passes.
    evaltest::Charger charger{&rig.clock, 1};
    for (auto& parser : exprs().Parser) parser->DefineFun1("cost", evaltest::Charge, &charger, false);
    Frames(4);
    ASSERT_FALSE(Drawn());
    exprs().Expr[4] = evaltest::CostlyTerms(1000);
    const int passes = 500 * 1000 / static_cast<int>(TraceBudget::kMicrosPerPass + 3000);
    int drawn = 0;
    while (drawn < 4 * passes && Drawn()) ++drawn;
    EXPECT_GE(drawn, passes) << "frames were taken for still while the curve was unfinished";
    EXPECT_LT(drawn, 4 * passes) << "the picture never stood still";
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(Drawn()) << "frame " << k << " after tracing was done";
}

TEST_F(StillFrameTest, FramesShownAgainAreCountedInTheFrameRate) {
    // 100 frames a second by the clock, only the first few of them drawn.
    int drawn = 0;
    for (int k = 0; k < 250; ++k) {
        rig.clock.Advance(10);
        if (Drawn()) ++drawn;
    }
    EXPECT_LT(drawn, 20);
    // The figure at (1, 1) of the last drawn frame counts every frame of its second.
    EXPECT_NE(last.find(" 1 1 0 0 0 '100' "), std::string::npos);
}

TEST_F(StillFrameTest, KeysStillReachTheProgramBetweenStillFrames) {
    gui().txtExpr[2]->SetFocus();
    gui().txtExpr[2]->SetCursorPosition(100);
    Frames(4);
    ASSERT_FALSE(Drawn());
    rig.input.Type("+1");
    rig.input.Tap(plat::vk::Enter);
    Frames(2);
    EXPECT_EQ(exprs().Expr[2], "sqrt(x)+1");
    rig.input.Tap(plat::vk::Escape);
    EXPECT_FALSE(Frame());
}

}  // namespace
