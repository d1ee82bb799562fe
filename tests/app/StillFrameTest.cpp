// A frame that would draw the last picture again is not drawn: the canvas shows the last one.
// Every input a frame is made from, changed on its own, must bring a frame with a different
// picture (checked with still frames drawn all the same, support/FrameCheck.h); the frames shown
// again must still be counted and still take input. Where the input can wait, the program sleeps
// through a still picture and shows what a loop that kept waking would have shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "expr/EvalFixture.h"
#include "expr/TraceBudget.h"
#include "platform/FramePacer.h"
#include "platform/Keys.h"
#include "support/FrameCheck.h"

namespace {

using fake::DrawCall;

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
    // Still frames are drawn all the same and held against the picture shown: a change the
    // comparison of states missed would be a still frame with another picture.
    app->SetVerifyStillFrames(true);
    fake::StillPictureCheck check;
    std::string shown;  // the picture of the frame run last
    auto checkedFrame = [&](const char* what) {
        Frame();
        EXPECT_EQ(check.After(*app, rig), "") << what;
        shown = RecordText(rig.canvas.calls);
        return shown;
    };
    checkedFrame("the first frame");
    for (const Case& c : cases) {
        for (int k = 0; k < 10 && !app->LastFrameStill(); ++k) checkedFrame(c.what);
        ASSERT_TRUE(app->LastFrameStill()) << "not still before: " << c.what;
        const std::string still = shown;
        c.change();
        // What the panel's update changes (the view reset by R) shows from the next frame on.
        bool differs = checkedFrame(c.what) != still;
        differs = checkedFrame(c.what) != still || differs;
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

// ---------------- waiting through a still picture ----------------

// A whole application on a canvas paced at 60 frames a second over the fake clock, its input
// able to wait (the fake clock then moves through each wait) or not, the loop then running every
// paced frame as before. Every drawn frame is noted: its texts, and when it was shown.
struct PacedApp {
    explicit PacedApp(bool canWait) {
        rig.canvas.keepsPicture = true;
        rig.canvas.pacer = &pacer;
        rig.canvas.clock = &rig.clock;
        rig.input.canWait = canWait;
        app = std::make_unique<app::App>(rig.platform);
        for (int k : {0, 4, 9}) app->Exprs.Enable[k] = 1;
        rig.input.MoveTo(990, 290);  // over the panel's right edge, on no widget
    }
    // One turn of the loop, with the events come by then; false when the program quits.
    bool Frame() {
        rig.input.ArriveDue();
        rig.canvas.Clear();
        ++frames;
        const bool running = app->Frame();
        if (!rig.canvas.calls.empty()) shown.push_back({TextsOf(rig.canvas.calls), rig.canvas.shownAt.back()});
        return running;
    }
    void RunUntil(std::uint32_t time) {
        while (static_cast<std::int32_t>(rig.clock.now - time) < 0) Frame();
    }
    static std::string TextsOf(const std::vector<DrawCall>& calls) {
        std::ostringstream out;
        for (const DrawCall& c : calls)
            if (c.op == DrawCall::Text) out << c.text << '@' << c.x1 << ',' << c.y1 << ' ';
        return out.str();
    }

    fake::AppRig rig;
    plat::FramePacer pacer{rig.clock, 60};
    std::unique_ptr<app::App> app;
    struct Shown {
        std::string texts;
        std::uint32_t at;
    };
    std::vector<Shown> shown;
    int frames = 0;
};

// The texts as they changed, each with the time it was first shown.
std::vector<PacedApp::Shown> Changes(const std::vector<PacedApp::Shown>& shown) {
    std::vector<PacedApp::Shown> changes;
    for (const PacedApp::Shown& s : shown)
        if (changes.empty() || changes.back().texts != s.texts) changes.push_back(s);
    return changes;
}

// A busy second and a half (the pointer moving over the plot every frame, each frame taking
// 40 ms to draw: the figure falls to 25), then eight still seconds but for the pointer coming
// onto the plot, then resting on a Min box until its tip shows, and leaving, at times that fall
// between paced frames. Returns the frames drawn; `frames` the turns of the loop while still.
std::vector<PacedApp::Shown> BusyThenStill(bool canWait, int& frames) {
    // One application at a time: the widget kit acts on the one made last.
    PacedApp p(canWait);
    fake::ScriptedInput& input = p.rig.input;
    p.rig.canvas.drawMs = 40;
    for (int k = 0; k < 40; ++k) {
        input.MoveTo(100 + k, 200);
        p.Frame();
    }
    p.rig.canvas.drawMs = 0;
    input.MoveTo(990, 290);
    p.Frame();
    const std::uint32_t still = p.rig.clock.now;
    const kit::TextBox* box = p.app->Gui.txtMin[1];
    const int boxX = box->ScreenX() + 3, boxY = box->ScreenY() + 3;
    input.arrivals.push_back({still + 2345, [](fake::ScriptedInput& in) { in.MoveTo(120, 130); }});
    input.arrivals.push_back({still + 4001, [=](fake::ScriptedInput& in) { in.MoveTo(boxX, boxY); }});
    input.arrivals.push_back({still + 6007, [](fake::ScriptedInput& in) { in.MoveTo(990, 290); }});
    const int before = p.frames;
    p.RunUntil(still + 8000);
    frames = p.frames - before;
    return p.shown;
}

TEST(StillPictureWait, ShowsWhatALoopThatKeptWakingShowsAsSoonOrSooner) {
    int wakingFrames = 0, waitingFrames = 0;
    const std::vector<PacedApp::Shown> woke = Changes(BusyThenStill(false, wakingFrames));
    const std::vector<PacedApp::Shown> waited = Changes(BusyThenStill(true, waitingFrames));
    ASSERT_EQ(woke.size(), waited.size());
    for (size_t k = 0; k < woke.size(); ++k) {
        EXPECT_EQ(waited[k].texts, woke[k].texts) << "change " << k;
        // Shown at once, where the loop that kept waking showed it at its next paced frame.
        EXPECT_LE(waited[k].at, woke[k].at) << "change " << k;
        EXPECT_LE(woke[k].at - waited[k].at, 34u) << "change " << k;
    }
    // What the still seconds showed: the figure rising to 60, the read-out, the tip.
    const std::string last = woke.back().texts;
    EXPECT_NE(last.find(" 60@1,1 "), std::string::npos) << last;
    bool figure25 = false, readout = false, tip = false;
    for (const PacedApp::Shown& s : woke) {
        figure25 = figure25 || s.texts.find(" 25@1,1 ") != std::string::npos;
        readout = readout || (s.texts.find(" 60@1,1 ") != std::string::npos && s.texts.find("X:") != std::string::npos);
        tip = tip || s.texts.find("Min@") != std::string::npos;
    }
    EXPECT_TRUE(figure25);
    EXPECT_TRUE(readout);
    EXPECT_TRUE(tip);
    // The waking loop ran every paced frame of the still seconds; the waiting one a few around
    // each change.
    EXPECT_GT(wakingFrames, 470);
    EXPECT_LT(waitingFrames, 40);
}

TEST(StillPictureWait, TheFrameAfterAWaitIsShownAtOnceAndTheNextWaitsForItsTurn) {
    PacedApp p(true);
    p.RunUntil(p.rig.clock.now + 3000);
    ASSERT_TRUE(p.app->LastFrameStill());
    // Nothing is due: the loop sleeps for seconds at a time, not for a frame.
    ASSERT_FALSE(p.rig.input.waits.empty());
    EXPECT_GE(p.rig.input.waits.back(), 10000);

    const std::uint32_t at = p.rig.clock.now + 5003;
    p.rig.input.arrivals.push_back({at, [](fake::ScriptedInput& in) { in.MoveTo(100, 100); }});
    p.RunUntil(at);  // still: waits until the pointer moves
    ASSERT_EQ(p.rig.clock.now, at);
    const size_t drawn = p.shown.size();
    p.Frame();
    ASSERT_EQ(p.shown.size(), drawn + 1);
    EXPECT_EQ(p.shown.back().at, at);
    EXPECT_NE(p.shown.back().texts.find("X:"), std::string::npos);
    // The next frame starts at the paced frame after the one this frame stood for.
    EXPECT_GT(p.rig.clock.now, at);
    EXPECT_LE(p.rig.clock.now, at + 34);
}

TEST(StillPictureWait, EscapeAndTheCloseRequestEndAWaitAtOnce) {
    const std::function<void(fake::ScriptedInput&)> quits[] = {
        [](fake::ScriptedInput& in) { in.Tap(plat::vk::Escape); },
        [](fake::ScriptedInput& in) { in.Close(); },
    };
    for (const auto& quit : quits) {
        PacedApp p(true);
        p.RunUntil(p.rig.clock.now + 1500);
        ASSERT_TRUE(p.app->LastFrameStill());
        const std::uint32_t at = p.rig.clock.now + 20000;
        p.rig.input.arrivals.push_back({at, quit});
        p.RunUntil(at);
        ASSERT_EQ(p.rig.clock.now, at);
        EXPECT_FALSE(p.Frame());
        EXPECT_EQ(p.rig.clock.now, at);
    }
}

TEST(StillPictureWait, AFloodOfWindowEventsWakesItNoMoreOftenThanPacedFrames) {
    PacedApp p(true);
    p.RunUntil(p.rig.clock.now + 1500);
    ASSERT_TRUE(p.app->LastFrameStill());
    // Window events (exposed, focus) every millisecond for half a second: each ends a wait and
    // brings no input.
    const std::uint32_t from = p.rig.clock.now;
    for (std::uint32_t t = 1; t <= 500; ++t) p.rig.input.arrivals.push_back({from + t, [](fake::ScriptedInput&) {}});
    const int before = p.frames;
    p.RunUntil(from + 500);
    EXPECT_LE(p.frames - before, 2 * 31);
    // The schedule kept to the clock: the pointer coming onto the plot later is shown at once,
    // the frame after it comes at the next paced frame, and the figure counts sixty a second.
    const std::uint32_t at = p.rig.clock.now + 2003;
    p.rig.input.arrivals.push_back({at, [](fake::ScriptedInput& in) { in.MoveTo(100, 100); }});
    const size_t drawn = p.shown.size();
    p.Frame();
    p.Frame();
    ASSERT_EQ(p.shown.size(), drawn + 1);
    EXPECT_EQ(p.shown.back().at, at);
    EXPECT_LE(p.rig.clock.now, at + 34);
    EXPECT_NE(p.shown.back().texts.find(" 60@1,1 "), std::string::npos) << p.shown.back().texts;
}

// A loop that sleeps outside Frame, as the browser's does: it runs a frame at each paced time
// until the picture is still, then sleeps, here for a second or so, and wakes a few milliseconds
// late, as a page's timers do. Told that it woke (WokeOutsideFrame), the application counts the
// frames the sleep let go by and the waking frame at their times in the loop's schedule, so the
// figure stays at 60 and the waking frame finds the picture still. The page's loop counted the
// waking frame at the clock's late reading, which fell into the figure's next second now and
// then: the figure changed every second or two, each change waking the loop again.
TEST(StillPictureWait, ALoopSleepingOutsideFramesKeepsTheFigureAtSixtyThroughLateWakeUps) {
    // The schedule's clock, like the page's, never sleeps: the loop waits for the browser.
    struct ClockThatNeverSleeps : plat::Clock {
        explicit ClockThatNeverSleeps(plat::Clock& c) : clock(c) {}
        std::uint32_t Millisecs() override { return clock.Millisecs(); }
        void Delay(int) override {}
        std::uint64_t ThreadMicros() override { return clock.ThreadMicros(); }
        plat::Clock& clock;
    };
    fake::AppRig rig;
    rig.canvas.keepsPicture = true;
    ClockThatNeverSleeps scheduleClock(rig.clock);
    plat::FramePacer schedule(scheduleClock, 60);
    app::App app(rig.platform);
    for (int k : {0, 4, 9}) app.Exprs.Enable[k] = 1;
    rig.input.MoveTo(990, 290);  // over the panel's right edge, on no widget

    int drawn = 0;
    // The frame that ends a sleep has its turn from WokeOutsideFrame; the others take theirs.
    auto frame = [&](bool woke) {
        rig.canvas.Clear();
        ASSERT_TRUE(app.Frame());
        if (!woke) schedule.Pace();
        if (!rig.canvas.calls.empty()) ++drawn;
    };
    // Frames at the schedule's times until the figure has settled and the picture stands still.
    for (int k = 0; k < 300 || !app.LastFrameStill(); ++k) {
        rig.clock.now = schedule.Following();
        frame(false);
    }
    drawn = 0;
    std::uint32_t late = 1;
    for (int sleep = 0; sleep < 200; ++sleep) {
        late = late * 7 % 11;  // 0 to 10 ms, in no order
        rig.clock.Advance(900 + 37 * (sleep % 9) + late);
        app.WokeOutsideFrame(schedule);
        frame(true);
        EXPECT_TRUE(app.LastFrameStill()) << "the frame after sleep " << sleep << " was drawn";
    }
    EXPECT_EQ(drawn, 0);
}

}  // namespace
