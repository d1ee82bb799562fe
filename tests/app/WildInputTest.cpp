// The pointer and the wheel going wild for thousands of frames at the far ends of the zoom range,
// with every slot traced: the view stays usable, every frame keeps the rules of every frame
// (support/FrameCheck.h), and every line the program prints is a finite number. Every frame the
// program finds still is drawn all the same and must draw the picture shown; now and then the hand
// rests and a slot or a parameter is changed behind the panel's back, which only the comparison
// of states can notice.
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "app/AppFixture.h"
#include "panel/TextRules.h"
#include "platform/Keys.h"
#include "support/FrameCheck.h"

namespace {

class WildInputTest : public AppTest {
protected:
    WildInputTest() { app->SetVerifyStillFrames(true); }

    void SwitchEverySlotOn() {
        for (int i = 0; i < 10; ++i) {
            exprs().Expr[i] = textrules::LowerCase(gui().txtExpr[i]->GetText());
            exprs().Enable[i] = 1;
        }
    }

    // Holds a zoom key over the plot until the scale stops changing.
    void ZoomAllTheWay(int key) {
        rig.input.MoveTo(250, 250);
        rig.input.Press(key);
        float before = 0.0f;
        for (int k = 0; k < 2000 && graph().Scale != before; ++k) {
            before = graph().Scale;
            CheckedFrame();
        }
        rig.input.Release(key);
        CheckedFrame();
    }

    // One frame, then everything a frame must leave behind, a view still usable (a finite scale),
    // no drawing call with a NaN coordinate, and every line printed a finite number.
    void CheckedFrame() {
        const size_t printed = rig.out.lines.size();
        Frame();
        ASSERT_EQ(fake::FrameFault(*app, rig), "");
        ASSERT_EQ(stillPictures.After(*app, rig), "");
        ASSERT_TRUE(std::isfinite(graph().Scale)) << graph().Scale;
        for (const fake::DrawCall& call : rig.canvas.calls) {
            ASSERT_FALSE(std::isnan(call.x1) || std::isnan(call.y1) || std::isnan(call.x2) || std::isnan(call.y2))
                << "a drawing call " << call.op << " with a NaN coordinate";
        }
        for (size_t k = printed; k < rig.out.lines.size(); ++k) {
            const std::string& line = rig.out.lines[k];
            char* end = nullptr;
            const double value = std::strtod(line.c_str(), &end);
            ASSERT_TRUE(!line.empty() && *end == '\0' && std::isfinite(value)) << "printed \"" << line << '"';
        }
    }

    // Everything let go, frames until the picture is still, then a change made behind the
    // panel's back (what: 0 a bold flag, 1 an on/off flag, 2 a parameter) and frames again.
    void RestAndChange(int what, int slot) {
        rig.input.ButtonUp(1);
        rig.input.Release(plat::vk::Down);
        rig.input.Release(plat::vk::Up);
        for (int k = 0; k < 10 && !app->LastFrameStill(); ++k) CheckedFrame();
        ASSERT_TRUE(app->LastFrameStill()) << "the picture did not come to rest in 10 frames";
        switch (what) {
            case 0: exprs().Bold[slot] = 1.0f - exprs().Bold[slot]; break;
            case 1: exprs().Enable[slot] = 1 - exprs().Enable[slot]; break;
            default: *tGui::Parameters()[slot % 4] += 0.25; break;
        }
        CheckedFrame();
        CheckedFrame();
    }

    // Pointer jumps near and far (past the window edges too), the left button pressed and let
    // go at random, wheel turns of every size both ways, Up and Down held now and then.
    void Storm(int frames, unsigned seed) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int k = 0; k < frames; ++k) {
            switch (pick(0, 9)) {
                case 0: rig.input.MoveTo(pick(-40000, 40000), pick(-40000, 40000)); break;
                case 1: rig.input.MoveTo(pick(-5, 1005), pick(-5, 505)); break;
                default: rig.input.MoveTo(pick(0, 499), pick(0, 499)); break;
            }
            const int button = pick(0, 5);
            if (button == 0) rig.input.ButtonDown(1);
            if (button == 1) rig.input.ButtonUp(1);
            rig.input.Wheel(pick(-3, 3) * pick(0, 1) * (pick(0, 20) == 0 ? 1000 : 1));
            const int key = pick(0, 30);
            if (key == 0) rig.input.Press(plat::vk::Down);
            if (key == 1) rig.input.Press(plat::vk::Up);
            if (key >= 2 && key <= 4) {
                rig.input.Release(plat::vk::Down);
                rig.input.Release(plat::vk::Up);
            }
            CheckedFrame();
            if (pick(0, 60) == 0) RestAndChange(pick(0, 2), pick(0, 9));
            if (HasFatalFailure()) {
                ADD_FAILURE() << "after " << k << " storm frames";
                return;
            }
        }
        rig.input.ButtonUp(1);
        rig.input.Release(plat::vk::Down);
        rig.input.Release(plat::vk::Up);
        CheckedFrame();
    }

    // After any storm, R brings back the start view and every slot's curve is drawn again.
    void ResetShowsCurvesAgain() {
        rig.input.Tap(plat::vk::KeyR);
        CheckedFrame();
        EXPECT_EQ(graph().Scale, 5.0f);
        for (int i = 0; i < 10; ++i) {
            exprs().Enable[i] = 1;  // the storm's clicks on the panel may have switched some off
            exprs().Bold[i] = 0.0f;
        }
        CheckedFrame();
        EXPECT_EQ(gui().txtError->GetText(), "");
        for (int i = 0; i < 10; ++i) {
            const std::vector<int>& rgb = app->SlotColors[i];
            int lines = 0;
            for (const fake::DrawCall& call : rig.canvas.Of(fake::DrawCall::Line))
                if (call.state.r == rgb[0] && call.state.g == rgb[1] && call.state.b == rgb[2]) ++lines;
            EXPECT_GT(lines, 100) << "slot " << i;
        }
        // Every slot's curve shows: a bold flag changed behind the panel's back shows too.
        RestAndChange(0, 4);
        RestAndChange(0, 4);
    }

    fake::StillPictureCheck stillPictures;
};

TEST_F(WildInputTest, StormAtTheWidestZoomOut) {
    SwitchEverySlotOn();
    ZoomAllTheWay(plat::vk::Down);
    ASSERT_GT(graph().Scale, 1e37f);
    Storm(2500, 1);
    ResetShowsCurvesAgain();
}

TEST_F(WildInputTest, StormAtTheDeepestZoomInFarFromTheOrigin) {
    SwitchEverySlotOn();
    // Out all the way, a few long drags to get far away, then in all the way.
    ZoomAllTheWay(plat::vk::Down);
    for (int k = 0; k < 6; ++k) {
        rig.input.MoveTo(0, 0);
        rig.input.ButtonDown(1);
        CheckedFrame();
        rig.input.MoveTo(499, 499);
        CheckedFrame();
        rig.input.ButtonUp(1);
        CheckedFrame();
    }
    ASSERT_GT(std::fabs(graph().Offset[0]), 1e37f);
    ZoomAllTheWay(plat::vk::Up);
    ASSERT_LE(graph().Scale, 0.2f);
    Storm(2500, 2);
    ResetShowsCurvesAgain();
}

TEST_F(WildInputTest, StormFromTheStartView) {
    SwitchEverySlotOn();
    Storm(2500, 3);
    ResetShowsCurvesAgain();
}

}  // namespace
