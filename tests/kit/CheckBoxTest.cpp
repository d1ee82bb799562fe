// Check boxes: what toggles them, the events they raise, and that the keyboard leaves them alone.
#include "KitRig.h"

namespace kittest {
namespace {

// Each test gets a panel at (100, 50) holding two check boxes: "chk", 40 by 10 with label "B", and
// "chkOther" below it.
class CheckBoxTest : public KitRig {
protected:
    void SetUp() override {
        kit::SetDrawMouse(0);
        panel = kit::Panel::Create(100, 50, 300, 200, "pnl");
        kit::AddGadget(panel);
        box = kit::CheckBox::Create(20, 30, 40, 10, "chk", "B");
        panel->AddChild(box);
        other = kit::CheckBox::Create(20, 80, 10, 10, "chkOther", "");
        panel->AddChild(other);
    }
    kit::Panel* panel = nullptr;
    kit::CheckBox* box = nullptr;
    kit::CheckBox* other = nullptr;
};

TEST_F(CheckBoxTest, ClickTogglesAndRaisesChangeWithTheNewValue) {
    ClickOn(box);
    EXPECT_EQ(box->GetValue(), 1);
    // The pointer lands on the check box directly: it enters it, the press focuses it and the
    // release toggles it.
    EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{"chk", kit::EVENT_MOUSE_ENTER, 0},
                                             {"chk", kit::EVENT_GAIN_FOCUS, 0},
                                             {"chk", kit::EVENT_CHANGE, 1}}));

    // The pointer is already on the box and the box already has the focus, so the second click
    // raises only the change.
    ClickOn(box);
    EXPECT_EQ(box->GetValue(), 0);
    EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{"chk", kit::EVENT_CHANGE, 0}}));
}

TEST_F(CheckBoxTest, TheChangeComesWithTheReleaseNotThePress) {
    input.MoveTo(CentreX(box), CentreY(box));
    input.ButtonDown(1);
    Frame();
    EXPECT_EQ(box->GetValue(), 0);
    // Holding the button over several frames changes nothing; the toggle waits for the release.
    EXPECT_TRUE(OfKind(TakeEvents(), kit::EVENT_CHANGE).empty());
    EXPECT_EQ(kit::ActiveGadget(), box) << "a left press takes the focus";
    Frame();  // still held
    EXPECT_EQ(box->GetValue(), 0);
    ButtonRelease(1);
    EXPECT_EQ(box->GetValue(), 1);
}

// One press-and-release gesture; toggles says whether it should flip the value and raise exactly
// one change.
struct PressRelease {
    const char* what;
    int pressX, pressY;      // relative to the check box's top-left corner
    int releaseX, releaseY;
    int button;
    bool toggles;
};

TEST_F(CheckBoxTest, WhatCountsAsAClick) {
    // The box spans 0 to 39 across and 0 to 9 down, so (30, 5) is on the label, while y = 40 and y
    // = -20 fall outside it.
    const PressRelease cases[] = {
        {"on the box", 4, 5, 4, 5, 1, true},
        {"on its label", 30, 5, 30, 5, 1, true},
        {"pressed on it, moved within it", 2, 2, 38, 8, 1, true},
        {"pressed on it, released outside", 4, 5, 4, 40, 1, false},
        {"pressed outside, released on it", 4, -20, 4, 5, 1, false},
        {"right button", 4, 5, 4, 5, 2, false},
        {"middle button", 4, 5, 4, 5, 3, false},
    };
    for (const PressRelease& c : cases) {
        SCOPED_TRACE(c.what);
        // The value is reset to 0 before each gesture, so the expected value is 1 exactly when the
        // gesture toggles.
        box->SetValue(0);
        input.MoveTo(box->ScreenX() + c.pressX, box->ScreenY() + c.pressY);
        input.ButtonDown(c.button);
        Frame();
        input.MoveTo(box->ScreenX() + c.releaseX, box->ScreenY() + c.releaseY);
        // A frame between the move and the release lets the box see the pointer's new place before
        // the button comes up.
        Frame();
        ButtonRelease(c.button);
        EXPECT_EQ(box->GetValue(), c.toggles ? 1 : 0);
        const std::vector<Ev> changes = OfKind(TakeEvents(), kit::EVENT_CHANGE);
        EXPECT_EQ(changes.size(), c.toggles ? 1u : 0u);
    }
}

TEST_F(CheckBoxTest, ClickingAnotherBoxMovesTheFocus) {
    ClickOn(box);
    TakeEvents();
    ClickOn(other);
    const std::vector<Ev> got = TakeEvents();
    // Only focus events are compared, because the click also raises enter, leave and change
    // events; box loses the focus before the other gains it.
    const std::vector<Ev> focus{{"chk", kit::EVENT_LOST_FOCUS, 0}, {"chkOther", kit::EVENT_GAIN_FOCUS, 0}};
    std::vector<Ev> focusEvents;
    for (const Ev& e : got)
        if (e.id == kit::EVENT_LOST_FOCUS || e.id == kit::EVENT_GAIN_FOCUS) focusEvents.push_back(e);
    EXPECT_EQ(focusEvents, focus);
    EXPECT_EQ(kit::ActiveGadget(), other);
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_EQ(other->GetValue(), 1);
}

TEST_F(CheckBoxTest, TheKeyboardDoesNotToggleAFocusedBox) {
    ClickOn(box);
    ASSERT_EQ(kit::ActiveGadget(), box);
    TakeEvents();
    // Space, a typed space, Enter, an arrow key and a letter: none may toggle the box, raise any
    // event or move the focus.
    Key(plat::vk::Space);
    TypeChar(plat::vk::Space, " ");
    Key(plat::vk::Enter);
    Key(plat::vk::Left);
    TypeChar(plat::vk::KeyA, "a");
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(kit::ActiveGadget(), box);
}

TEST_F(CheckBoxTest, SetValueRaisesNothing) {
    // Any nonzero value is kept as 1, and setting it from code raises no event.
    box->SetValue(5);
    EXPECT_EQ(box->GetValue(), 1);
    box->SetValue(0);
    EXPECT_EQ(box->GetValue(), 0);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(CheckBoxTest, DrawsTheBoxTintedAndTheLabelInTheTextColour) {
    box->SetGadgetColor(219, 112, 147);
    box->SetTextColor(219, 112, 147);
    Frame();
    bool boxDrawn = false;
    for (const auto& call : canvas.calls) {
        // The box's square is the rectangle call at its screen corner whose x2 and y2 are both 10;
        // its colour must be the gadget colour.
        if (call.op == fake::DrawCall::Rect && call.x1 == box->ScreenX() && call.y1 == box->ScreenY() &&
            call.x2 == 10 && call.y2 == 10)
            boxDrawn = call.state.r == 219 && call.state.g == 112 && call.state.b == 147;
        if (call.op == fake::DrawCall::Text && call.text == "B") {
            EXPECT_EQ(call.state.r, 219);
            EXPECT_EQ(call.state.b, 147);
            // The label is drawn at least 10 pixels right of the box's corner, past the square.
            EXPECT_GE(call.x1, box->ScreenX() + 10) << "the label follows the box";
        }
    }
    EXPECT_TRUE(boxDrawn) << "the plain box fills its square in the gadget colour";
    EXPECT_TRUE(canvas.HasText("B"));
}

}  // namespace
}  // namespace kittest
