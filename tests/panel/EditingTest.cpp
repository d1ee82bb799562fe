// Switching slots, editing and committing expressions, bold curves: through scripted input
// over whole frames, with the one-frame delays between the kit raising an event and the panel
// handling it.
#include "app/AppFixture.h"

namespace {

class EditingTest : public AppTest {
protected:
    void ClickOn(kit::Gadget* g) {
        rig.input.MoveTo(g->ScreenX() + 3, g->ScreenY() + 3);
        Frame();
        rig.input.Click(1);
        Frame();  // the press (a click inside one frame reads as down for that frame)
        Frame();  // the release: the kit toggles the box and raises the change
        Frame();  // the panel handles it
    }
    // A click into a text box at its end, so the cursor stands behind the text.
    void FocusBox(kit::TextBox* box) {
        box->SetFocus();
        box->SetCursorPosition(static_cast<int>(box->GetText().size()));
        Frame();
        rig.canvas.Clear();
    }
};

TEST_F(EditingTest, SwitchingASlotOnCommitsItsTextAndPrintsOne) {
    gui().txtExpr[5]->SetText("(b*X)*Exp(1.0-b*x)");
    ClickOn(gui().chkEnable[5]);
    EXPECT_EQ(exprs().Enable[5], 1);
    EXPECT_EQ(exprs().Expr[5], "(b*x)*exp(1.0-b*x)");
    EXPECT_EQ(rig.out.lines, std::vector<std::string>{"1"});
    gui().txtExpr[5]->SetText("x");
    ClickOn(gui().chkEnable[5]);
    EXPECT_EQ(exprs().Enable[5], 0);
    EXPECT_EQ(exprs().Expr[5], "(b*x)*exp(1.0-b*x)") << "switching off keeps the last commit";
    EXPECT_EQ(rig.out.lines, (std::vector<std::string>{"1", "0"}));
}

TEST_F(EditingTest, ATypedCharacterOutsideTheSetShowsForOneFrameOnly) {
    kit::TextBox* box = gui().txtExpr[2];
    box->SetText("x+1");
    FocusBox(box);
    box->SetCursorPosition(1);
    rig.input.Type("=");
    Frame();  // the kit inserts it and raises the key hit
    EXPECT_EQ(box->GetText(), "x=+1");
    Frame();  // the panel cleans it
    EXPECT_EQ(box->GetText(), "x+1");
    EXPECT_EQ(box->GetCursorPosition(), 2) << "one place right of where it was typed";
    EXPECT_EQ(gui().CurPos, 2);
    EXPECT_EQ(exprs().Expr[2], "sqrt(x)") << "typing alone commits nothing";
}

TEST_F(EditingTest, EnterCommitsLowerCaseKeepsTheFocusAndRestoresTheSavedCursor) {
    kit::TextBox* box = gui().txtExpr[1];
    box->SetText("");
    FocusBox(box);
    rig.input.Type("S");
    Frame();
    rig.input.Type("IN(X*PI)");
    Frame();
    Frame();
    ASSERT_EQ(box->GetText(), "SIN(X*PI)");
    box->SetCursorPosition(3);  // as a mouse click would, without a key: CurPos stays
    rig.input.Tap(plat::vk::Enter);
    Frame();
    Frame();
    EXPECT_EQ(exprs().Expr[1], "sin(x*pi)");
    EXPECT_EQ(box->GetText(), "SIN(X*PI)") << "the box shows the text as typed";
    EXPECT_EQ(kit::ActiveGadget(), box);
    EXPECT_EQ(box->GetCursorPosition(), gui().CurPos);
    EXPECT_EQ(gui().CurPos, 9);
}

TEST_F(EditingTest, BlanksAtTheEndsAreTrimmedAtTheNextKey) {
    kit::TextBox* box = gui().txtExpr[0];
    box->SetText("x");
    FocusBox(box);
    rig.input.Type(" ");
    Frame();
    Frame();
    EXPECT_EQ(box->GetText(), "x");
    rig.input.Type("+ 1");
    Frame();
    Frame();
    EXPECT_EQ(box->GetText(), "x+ 1") << "blanks between characters stay";
}

TEST_F(EditingTest, NavigationKeysAlsoSaveTheCursorAndClean) {
    kit::TextBox* box = gui().txtExpr[4];
    box->SetText("x");
    FocusBox(box);
    box->InsertText(" !");  // arrives unchecked, as a paste would leave it
    rig.input.Tap(plat::vk::Home);
    Frame();
    Frame();
    EXPECT_EQ(box->GetText(), "x ") << "trimmed first, then cleaned: the blank before ! stays";
    EXPECT_EQ(gui().CurPos, 0);
}

TEST_F(EditingTest, MendingASwitchedOffSlotThatAnotherCallsClearsTheErrorWithEnter) {
    kit::TextBox* box = gui().txtExpr[9];
    box->SetText("x+");
    FocusBox(box);
    rig.input.Tap(plat::vk::Enter);
    Frames(2);
    ASSERT_EQ(exprs().Expr[9], "x+");
    gui().txtExpr[0]->SetText("f9(x)*2");
    ClickOn(gui().chkEnable[0]);
    Frame();
    EXPECT_EQ(gui().txtError->GetText(), "f0: Unexpected end of expression at position 3");

    FocusBox(box);
    rig.input.Type("1");
    Frames(2);
    rig.input.Tap(plat::vk::Enter);
    Frames(3);
    EXPECT_EQ(exprs().Expr[9], "x+1");
    EXPECT_EQ(gui().txtError->GetText(), "");
}

TEST_F(EditingTest, TheDefaultLastSlotSwitchedOnRightAfterStartDrawsWithoutError) {
    ClickOn(gui().chkEnable[9]);
    Frame();
    EXPECT_EQ(exprs().Enable[9], 1);
    EXPECT_EQ(gui().txtError->GetText(), "");
}

TEST_F(EditingTest, LeavingABoxCommitsNothing) {
    kit::TextBox* box = gui().txtExpr[6];
    FocusBox(box);
    rig.input.Type("1");
    Frame();
    rig.input.Tap(plat::vk::Tab);
    Frame();
    Frame();
    EXPECT_NE(kit::ActiveGadget(), box);
    EXPECT_EQ(exprs().Expr[6], "(0.121808*x + 2.47731/(x + 2.86611/x))");
}

TEST_F(EditingTest, BoldBoxStoresItsValueAlsoForASlotThatIsOff) {
    ClickOn(gui().chkBold[8]);
    EXPECT_EQ(exprs().Bold[8], 1.0f);
    EXPECT_EQ(exprs().Enable[8], 0);
    ClickOn(gui().chkBold[8]);
    EXPECT_EQ(exprs().Bold[8], 0.0f);
}

TEST_F(EditingTest, WhileControlIsHeldLettersAreNotInserted) {
    kit::TextBox* box = gui().txtExpr[0];
    box->SetText("x");
    FocusBox(box);
    rig.input.Press(plat::vk::LControl);
    rig.input.Press(plat::vk::Control);
    rig.input.Tap(plat::vk::KeyX);
    Frame();
    Frame();
    EXPECT_EQ(box->GetText(), "x");
}

struct CleanCase {
    const char* in;
    const char* out;
};

TEST_F(EditingTest, CleanStringKeepsExactlyTheExpressionCharacters) {
    const CleanCase cases[] = {
        {"", ""},
        {"sin(x)", "sin(x)"},
        {"x == 1", "x  1"},
        {"a=!#$&|;[]b", "ab"},
        {"x\t+\n1\r", "x+1"},
        {"\xC3\xA9t\xC3\xA9", "t"},                     // é, dropped whole
        {"\xE2\x82\xAC" "5", "5"},                      // €
        {"ABCxyz019<>?:.,+-*/^()_% ", "ABCxyz019<>?:.,+-*/^()_% "},
    };
    for (const auto& c : cases) EXPECT_EQ(gui().CleanString(c.in), c.out) << c.in;
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(gui().CleanString(all).size(), 78u);
}

}  // namespace
