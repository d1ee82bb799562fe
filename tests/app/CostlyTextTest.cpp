// Texts that can be typed and cost seconds to trace: the program must go on answering Escape,
// the close button, clicks and keys within a frame while they are traced. Time is the fake
// clock's processor time, charged by the texts' own costly function.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "app/AppFixture.h"
#include "expr/TraceBudget.h"
#include "platform/Keys.h"

namespace {

// A remainder of a huge number by a tiny one takes the maths library over a microsecond; this
// text holds 999 of them in 19,979 characters, which is about half a second a curve.
std::string CostlyRemainders() {
    std::string text;
    for (int k = 0; k < 999; ++k) text += (k ? "+" : "") + std::string("mod(x*1e300,1e-300)");
    return text;
}

// The program's remainder, charging the fake processor clock a microsecond a call, about what
// it really takes.
fake::FakeClock* chargedClock = nullptr;
double ChargedRemainder(double p, double q) {
    ++chargedClock->threadMicros;
    return std::fmod(p, q);
}

class CostlyTextTest : public AppTest {
protected:
    CostlyTextTest() {
        chargedClock = &rig.clock;
        const std::string text = CostlyRemainders();
        for (int k = 0; k < expr::kSlots; ++k) {
            exprs().Parser[k]->DefineFun2("mod", ChargedRemainder, true);
            gui().txtExpr[k]->SetText(text);
            exprs().Expr[k] = text;
            exprs().Enable[k] = 1;
            gui().chkEnable[k]->SetValue(1);
        }
    }
    ~CostlyTextTest() override { chargedClock = nullptr; }

    // Runs a frame and checks what it was charged; false when the program quits.
    bool BoundedFrame(const char* what) {
        const std::uint64_t before = rig.clock.threadMicros;
        const bool running = Frame();
        // The share, the value under way when it ran out (999 us) and the values before the
        // clock was read again (two more).
        EXPECT_LE(rig.clock.threadMicros - before, TraceBudget::kMicrosPerPass + 5000) << what;
        return running;
    }
};

TEST_F(CostlyTextTest, EveryFrameKeepsToItsShareAndInputIsAnsweredInTheNextOne) {
    // A click takes three frames at any frame rate: the button is seen going down in one, up in
    // the next (which ticks the box), and the panel takes the box's change in the one after.
    struct Case {
        const char* what;
        std::function<void()> input;
        std::function<bool(bool running)> answered;
        int frames;  // within which it is answered
    };
    kit::TextBox& box = *gui().txtExpr[3];
    kit::CheckBox& enable9 = *gui().chkEnable[9];
    const Case cases[] = {
        {"a key typed into a slot's box",
         [&] {
             box.SetFocus();
             box.SetCursorPosition(0);
             rig.input.Type("7");
         },
         [&](bool running) { return running && box.GetText().compare(0, 4, "7mod") == 0; }, 1},
        {"a click on slot 9's box",
         [&] {
             rig.input.MoveTo(enable9.ScreenX() + 2, enable9.ScreenY() + 2);
             rig.input.Click(1);
         },
         [&](bool running) { return running && exprs().Enable[9] == 0; }, 3},
        {"Escape", [&] { rig.input.Tap(plat::vk::Escape); }, [](bool running) { return !running; }, 1},
        {"the close button", [&] { rig.input.Close(); }, [](bool running) { return !running; }, 1},
    };
    for (const Case& c : cases) {
        const unsigned long cut = exprs().PassesCut();
        ASSERT_TRUE(BoundedFrame(c.what));
        ASSERT_GT(exprs().PassesCut(), cut) << "the curves were finished before " << c.what;
        EXPECT_FALSE(rig.canvas.Of(fake::DrawCall::Line).empty()) << "the curve traced so far is not drawn";
        c.input();
        bool running = BoundedFrame(c.what);
        for (int frame = 1; frame < c.frames && running && !c.answered(running); ++frame)
            running = BoundedFrame(c.what);
        EXPECT_TRUE(c.answered(running)) << c.what;
    }
    EXPECT_EQ(gui().txtError->GetText(), "");
}

}  // namespace
