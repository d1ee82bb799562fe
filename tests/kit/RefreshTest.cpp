// The kit's frame: the drawing state it saves and gives back, its own clipping, hover events,
// the tooltip timer, the resolution, and the pointer image.
#include "KitRig.h"

#include "gfx/GlyphFont.h"

namespace kittest {
namespace {

using namespace plat::vk;

// A font object that is not the built-in one, so the tests can tell which font text was drawn in.
gfx::GlyphFont MakeFont(int height, int advance) {
    // Only the height and the fallback glyph advance are set. The tests tell fonts apart by
    // address, never by content.
    gfx::GlyphFont font;
    font.height = height;
    font.fallback.advance = advance;
    return font;
}

class RefreshTest : public KitRig {
protected:
    void SetUp() override {
        kit::SetDrawMouse(0);
        // The fonts are given before any widget exists; their addresses are later compared with
        // the font of each recorded text call.
        kit::SetDefaultFont(&panelFont);
        kit::SetTipFont(&tipFont);
        panel = kit::Panel::Create(500, 0, 504, 500, "pnl");
        panel->SetGadgetColor(32, 32, 32);
        kit::AddGadget(panel);
        box = kit::TextBox::Create(340, 308, 30, 12, "txtmin_0", "0");
        box->SetTip("Min");
        panel->AddChild(box);
        check = kit::CheckBox::Create(41, 6, 10, 10, "chk", "");
        panel->AddChild(check);
        label = kit::Label::Create(1, 8, 36, 10, "lbl", "f0(x)");
        // A transparent label draws no background, which ATransparentLabelDrawsOnlyItsText relies
        // on.
        label->SetTransparent(1);
        panel->AddChild(label);
    }
    // These are fixture members, so the fonts whose addresses the kit holds live for the whole
    // test.
    gfx::GlyphFont panelFont = MakeFont(16, 8);
    gfx::GlyphFont tipFont = MakeFont(8, 5);
    kit::Panel* panel = nullptr;
    kit::TextBox* box = nullptr;
    kit::CheckBox* check = nullptr;
    kit::Label* label = nullptr;
};

TEST_F(RefreshTest, SavesTheDrawingStateAndGivesItBackWithTheLineWidthTruncated) {
    gfx::GlyphFont appFont = MakeFont(10, 4);
    // Every part of the drawing state is set to a value the kit would not choose, so that after
    // the frame the test can tell whether it was given back.
    canvas.SetColor(1, 2, 3);
    canvas.SetAlpha(0.25f);
    canvas.SetImageFont(&appFont);
    canvas.SetLineWidth(2.7f);
    canvas.SetClip({1, 2, 3, 4});
    canvas.SetViewport(10, 20, 300, 400);
    // Two focus changes and a hovering frame make the kit draw an outline and a hover state, so it
    // touches as much drawing state as it can.
    check->SetFocus();
    box->SetFocus();
    MoveTo(CentreX(box), CentreY(box));

    ASSERT_FALSE(canvas.calls.empty());
    for (const fake::DrawCall& call : canvas.calls) {
        EXPECT_TRUE(call.state.viewport == (gfx::Rect{10, 20, 300, 400})) << "the kit never sets the viewport";
        // A clip width of 0 or more means a clip was set. The tip test reads a negative width as
        // no clip.
        EXPECT_GE(call.state.clip.w, 0) << "every widget is drawn inside a clip of the kit's own";
    }
    for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Text)) EXPECT_EQ(call.state.font, &panelFont);

    const gfx::DrawState& s = canvas.State();
    EXPECT_EQ(s.r, 1);
    EXPECT_EQ(s.g, 2);
    EXPECT_EQ(s.b, 3);
    EXPECT_EQ(s.alpha, 0.25f);
    EXPECT_EQ(s.font, &appFont);
    // The 2.7 that was set comes back as 2.0, so only the fraction of the line width is lost.
    EXPECT_EQ(s.lineWidth, 2.0f) << "saved as a whole number";
    EXPECT_TRUE(s.clip == (gfx::Rect{1, 2, 3, 4}));
    EXPECT_TRUE(s.viewport == (gfx::Rect{10, 20, 300, 400}));
}

TEST_F(RefreshTest, EmptiesTheEventListFirst) {
    check->SetFocus();
    box->SetFocus();
    // Poll and Refresh are called directly instead of Frame, because Frame would drain the queue
    // and hide whether Refresh emptied it.
    input.Poll();
    kit::Refresh();
    EXPECT_FALSE(kit::GetEvent().has_value()) << "events raised before Refresh and not taken are gone";
}

TEST_F(RefreshTest, WidgetsAreClippedToTheirParentsClientArea) {
    Frame();
    const gfx::Rect client = panel->ClientArea();
    ASSERT_EQ(client.x, 500 + kit.GetSkin().panel.border);
    // The panel runs to 1004, past the 1000-wide screen, so its children's clip is the client area
    // cut at the screen edge. With a border of 2, the client area starts at x 502 and the clip is
    // 498 wide.
    const gfx::Rect visible{client.x, client.y, 1000 - client.x, client.h};
    bool checkDrawn = false;
    for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Rect)) {
        if (call.x1 == check->ScreenX() && call.y1 == check->ScreenY()) {
            checkDrawn = true;
            EXPECT_TRUE(call.state.clip == visible) << "clip " << call.state.clip.x << "," << call.state.clip.y << " "
                                                    << call.state.clip.w << "x" << call.state.clip.h;
        }
        if (call.x1 == 500 && call.y1 == 0) {
            EXPECT_TRUE(call.state.clip == (gfx::Rect{0, 0, 1000, 500})) << "a top-level gadget: the screen";
        }
    }
    EXPECT_TRUE(checkDrawn);
}

TEST_F(RefreshTest, HoverRaisesEnterAndExit) {
    MoveTo(CentreX(check), CentreY(check));
    MoveTo(CentreX(box), CentreY(box));
    MoveTo(100, 100);
    MoveTo(700, 250);
    // Moving from the check box to the text box raises nothing for the panel, and the panel is
    // entered only when the pointer lands on its bare background at 700,250.
    EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{"chk", kit::EVENT_MOUSE_ENTER, 0},
                                             {"chk", kit::EVENT_MOUSE_EXIT, 0},
                                             {"txtmin_0", kit::EVENT_MOUSE_ENTER, 0},
                                             {"txtmin_0", kit::EVENT_MOUSE_EXIT, 0},
                                             {"pnl", kit::EVENT_MOUSE_ENTER, 0}}));
}

TEST_F(RefreshTest, ATipShowsOnceThePointerHasRestedForItsDelay) {
    // A "Min" drawn in any font other than the tip font counts as no tip.
    auto tipDrawn = [&] {
        for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Text))
            if (call.text == "Min") return call.state.font == &tipFont;
        return false;
    };
    auto frameAfter = [&](std::uint32_t ms) {
        clock.Advance(ms);
        canvas.Clear();
        Frame();
        return tipDrawn();
    };
    MoveTo(CentreX(box), CentreY(box));
    EXPECT_FALSE(tipDrawn());
    // 250 + 249 = 499 ms shows nothing; one more millisecond makes 500 and the tip appears.
    EXPECT_FALSE(frameAfter(250));
    EXPECT_FALSE(frameAfter(249));
    EXPECT_TRUE(frameAfter(1)) << "500 ms after the pointer came onto the box";
    EXPECT_TRUE(frameAfter(5000)) << "and for as long as it stays";

    // The tip sits at the pointer, on its ground, over everything (no clip).
    for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Text)) {
        if (call.text != "Min") continue;
        // The tip text starts at or right of the pointer and just below it, within 40 units.
        EXPECT_GE(call.x1, CentreX(box));
        EXPECT_GT(call.y1, CentreY(box));
        EXPECT_LT(call.y1, CentreY(box) + 40);
        EXPECT_LT(call.state.clip.w, 0);
    }

    // Leaving and coming back starts the wait again; moving within the box does not.
    input.MoveTo(100, 100);
    // Leaving the box hides the tip at once, with no time passing.
    EXPECT_FALSE(frameAfter(0));
    input.MoveTo(CentreX(box), CentreY(box));
    EXPECT_FALSE(frameAfter(0));
    EXPECT_FALSE(frameAfter(300));
    // 300 + 200 = 500 ms since the pointer came back. Moving 2 units inside the box did not
    // restart the wait, or no tip would show yet.
    input.MoveTo(CentreX(box) + 2, CentreY(box));
    EXPECT_TRUE(frameAfter(200));
}

TEST_F(RefreshTest, ATipWaitsForALaterFrameEvenWithoutDelay) {
    check->SetTip("now");
    check->SetTipDelay(0);
    input.MoveTo(CentreX(check), CentreY(check));
    Frame();
    // Even with a delay of 0, the frame in which the pointer arrives draws no tip; the next frame
    // does.
    EXPECT_FALSE(canvas.HasText("now"));
    Frame();
    EXPECT_TRUE(canvas.HasText("now"));
}

TEST_F(RefreshTest, ATipNearTheCornerStaysOnScreen) {
    auto* corner = kit::TextBox::Create(460, 480, 40, 12, "corner", "");
    corner->SetTip("a rather long tip text");
    panel->AddChild(corner);
    // The pointer is 5 units from the bottom-right corner of the 1000×500 screen, so a tip placed
    // at the pointer would spill off both edges.
    input.MoveTo(995, 495);
    Frame();
    // 600 ms is past the 500 ms tip delay seen above.
    clock.Advance(600);
    canvas.Clear();
    Frame();
    bool seen = false;
    for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Text)) {
        if (call.text != "a rather long tip text") continue;
        seen = true;
        // The tip text has 22 characters at the tip font's 5-unit advance, so it is 110 wide and 8
        // high (the tip font's height); both must end on the screen.
        EXPECT_LE(call.x1 + 22 * 5, 1000);
        EXPECT_LE(call.y1 + 8, 500);
    }
    EXPECT_TRUE(seen);
}

TEST_F(RefreshTest, ResolutionMapsKitUnitsOntoTheWindow) {
    // A kit area of 500×250 on a 1000×500 screen doubles every kit unit. The pointer at window
    // 110,110 is at kit 55,55, inside the box at 50..60.
    kit::SetResolution(500, 250);
    auto* small = kit::CheckBox::Create(50, 50, 10, 10, "chkSmall", "");
    kit::AddGadget(small);
    input.MoveTo(110, 110);  // kit (55, 55)
    input.ButtonDown(1);
    Frame();
    ButtonRelease(1);
    canvas.Clear();
    Frame();
    EXPECT_EQ(small->GetValue(), 1);
    bool drawnDoubled = false;
    for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Rect))
        if (call.x1 == 100 && call.y1 == 100 && call.x2 == 20 && call.y2 == 20) drawnDoubled = true;
    EXPECT_TRUE(drawnDoubled);
}

TEST_F(RefreshTest, DrawsItsOwnPointerOnlyWhenAskedTo) {
    auto drawnAtPointer = [&] {
        // Any rectangle or image whose corner is exactly at the pointer counts as the kit's
        // pointer; no widget has a corner there.
        for (const fake::DrawCall& call : canvas.calls)
            if ((call.op == fake::DrawCall::Rect || call.op == fake::DrawCall::Image) && call.x1 == 123 && call.y1 == 234)
                return true;
        return false;
    };
    input.MoveTo(123, 234);
    Frame();
    EXPECT_FALSE(drawnAtPointer());
    kit::SetDrawMouse(1);
    canvas.Clear();
    Frame();
    EXPECT_TRUE(drawnAtPointer());
}

TEST_F(RefreshTest, ATransparentLabelDrawsOnlyItsText) {
    label->SetTextColor(219, 112, 147);
    Frame();
    auto background = [&] {
        for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Rect))
            if (call.x1 == label->ScreenX() && call.y1 == label->ScreenY() && call.x2 == 36) return true;
        return false;
    };
    EXPECT_FALSE(background());
    bool text = false;
    for (const fake::DrawCall& call : canvas.Of(fake::DrawCall::Text))
        if (call.text == "f0(x)") text = call.state.r == 219 && call.state.g == 112 && call.state.b == 147;
    EXPECT_TRUE(text);

    label->SetTransparent(0);
    canvas.Clear();
    Frame();
    EXPECT_TRUE(background());
}

}  // namespace
}  // namespace kittest
