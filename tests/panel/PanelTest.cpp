// The panel as built: every widget with its name, place, size, text and colours.
#include <set>

#include "app/AppFixture.h"
#include "kit/Context.h"

namespace {

using PanelTest = AppTest;

struct WidgetCase {
    std::string name;
    int x, y, w;
    std::string text;
};

// Searches depth first, parent before children, and returns the first match or nullptr. It reaches
// labels that the gui has no field for.
kit::Gadget* Find(kit::Gadget* root, const std::string& name) {
    if (root->Name() == name) return root;
    for (kit::Gadget* child : root->Children())
        if (kit::Gadget* hit = Find(child, name)) return hit;
    return nullptr;
}

// Row i sits at y = 8 + 30 * i, so row 3 gives y 98: the enable box at (41, 96), the text box at
// (65, 94) and the bold box at (470, 96). Each row starts unchecked and takes its colours from its
// SlotColors entry.
TEST_F(PanelTest, SlotRowsStandWhereTheTablesPutThem) {
    const char* defaults[10] = {"x", "x*x", "sqrt(x)", "exp(-x*x*2)/1", "1-tanh(x*x*3)",
                                "(b*x)*Exp(1.0-b*x)", "(0.121808*x + 2.47731/(x + 2.86611/x))",
                                "(abs(((0.5)+(x*(0.5))))-abs(((0.5)-(x*(0.5)))))", "0.5*sin(x*4)/x",
                                "atan(f1(x)*4)/x/1.608"};
    for (int i = 0; i < 10; ++i) {
        int y = 8 + 30 * i;
        const auto& rgb = app->SlotColors[i];
        kit::CheckBox* enable = gui().chkEnable[i];
        EXPECT_EQ(enable->Name(), "chkEnable" + std::to_string(i));
        EXPECT_EQ(std::make_pair(enable->X(), enable->Y()), std::make_pair(41, y - 2));
        EXPECT_EQ(enable->GetValue(), 0);
        EXPECT_EQ(enable->GadgetColor().r, rgb[0]);
        EXPECT_EQ(enable->GadgetColor().b, rgb[2]);

        kit::TextBox* expr = gui().txtExpr[i];
        EXPECT_EQ(expr->Name(), "txtExpr" + std::to_string(i));
        EXPECT_EQ(std::make_pair(expr->X(), expr->Y()), std::make_pair(65, y - 4));
        EXPECT_EQ(expr->Width(), 400);
        EXPECT_EQ(expr->GetText(), defaults[i]);
        EXPECT_EQ(expr->GadgetColor().g, 100);
        EXPECT_EQ(expr->TextColor().r, 255);

        kit::CheckBox* bold = gui().chkBold[i];
        EXPECT_EQ(bold->Name(), "chkBold" + std::to_string(i));
        EXPECT_EQ(std::make_pair(bold->X(), bold->Y()), std::make_pair(470, y - 2));
        // Since the box starts at x 470 and ends at 500, its width is 30.
        EXPECT_EQ(bold->X() + bold->Width(), 500) << "the bold boxes end at x 500 of the client area";
        EXPECT_EQ(bold->TextColor().g, rgb[1]);
    }
}

// Slot labels are found by text shape, a five-character "fN(x)". Their names must be one to six
// digits without a leading zero, so only that shape is checked, and exactly 10 must be found.
TEST_F(PanelTest, SlotLabelsCarryRandomNumericNamesAndTheSlotColour) {
    kit::Panel* panel = gui().Panel;
    EXPECT_EQ(panel->Name(), "pnlMain");
    EXPECT_EQ(std::make_pair(panel->X(), panel->Width()), std::make_pair(500, 504));
    int labels = 0;
    for (kit::Gadget* child : panel->Children()) {
        auto* label = dynamic_cast<kit::Label*>(child);
        if (!label || label->GetText().size() != 5 || label->GetText()[0] != 'f') continue;
        // The slot comes from the second character, so "f7(x)" gives 7 and y 218.
        int i = label->GetText()[1] - '0';
        EXPECT_EQ(label->GetText(), "f" + std::to_string(i) + "(x)");
        EXPECT_EQ(label->Y(), 8 + 30 * i);
        EXPECT_TRUE(label->Transparent());
        EXPECT_EQ(label->TextColor().r, app->SlotColors[i][0]);
        const std::string& name = label->Name();
        ASSERT_FALSE(name.empty());
        EXPECT_LE(name.size(), 6u);
        EXPECT_NE(name[0], '0');
        for (char c : name) EXPECT_TRUE(c >= '0' && c <= '9') << name;
        ++labels;
    }
    EXPECT_EQ(labels, 10);
}

// Parameter row j sits at y = 308 + 30 * j, so row 3 gives y 398. Each slider starts at 0 with
// range texts "0" and "1", and the letter labels lb0 to lb3 read A to D.
TEST_F(PanelTest, ParameterAndErrorRows) {
    for (int j = 0; j < 4; ++j) {
        int y = 308 + 30 * j;
        kit::Slider* slider = gui().sldVar[j];
        EXPECT_EQ(slider->Name(), "sldvar_" + std::to_string(j));
        EXPECT_EQ(std::make_pair(slider->X(), slider->Y()), std::make_pair(30, y));
        EXPECT_EQ(slider->GetValue(), 0);
        EXPECT_EQ(slider->FocusColor().r, 192);
        EXPECT_EQ(slider->FocusColor().b, 64);
        EXPECT_EQ(gui().txtMin[j]->GetText(), "0");
        EXPECT_EQ(gui().txtMax[j]->GetText(), "1");
        EXPECT_EQ(gui().txtMin[j]->GetTip(), "Min");
        EXPECT_EQ(gui().txtMax[j]->GetTip(), "Max");
        EXPECT_EQ(gui().txtMin[j]->X(), 340);
        EXPECT_EQ(gui().txtMax[j]->X(), 375);
        auto* letter = dynamic_cast<kit::Label*>(Find(gui().Panel, "lb" + std::to_string(j)));
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(letter->GetText(), std::string(1, char('A' + j)));
    }
    // The error box stands below the rows, at (65, 468), and starts empty. Its "Error:" label is
    // at (18, 473).
    EXPECT_EQ(gui().txtError->GetText(), "");
    EXPECT_EQ(std::make_pair(gui().txtError->X(), gui().txtError->Y()), std::make_pair(65, 468));
    auto* error = dynamic_cast<kit::Label*>(Find(gui().Panel, "lblerr"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetText(), "Error:");
    EXPECT_EQ(std::make_pair(error->X(), error->Y()), std::make_pair(18, 473));
}

// Tab from txtExpr[3] lands on chkBold[3], so focus follows creation order within a row. Shift+Tab
// from the first slider goes back to chkBold[9].
TEST_F(PanelTest, TabWalksTheCreationOrder) {
    gui().txtExpr[3]->SetFocus();
    Frame();
    rig.input.Tap(plat::vk::Tab);
    Frame();
    EXPECT_EQ(kit::ActiveGadget(), gui().chkBold[3]);
    gui().sldVar[0]->SetFocus();
    Frame();
    rig.input.Press(plat::vk::Shift);
    rig.input.Tap(plat::vk::Tab);
    Frame();
    EXPECT_EQ(kit::ActiveGadget(), gui().chkBold[9]);
}

// After 300 ms of hovering no tip is drawn. After 600 ms "Min" is drawn in the small font, so the
// delay lies between the two.
TEST_F(PanelTest, TheMinBoxShowsItsTipAfterHalfASecond) {
    kit::TextBox* min = gui().txtMin[0];
    rig.input.MoveTo(min->ScreenX() + 3, min->ScreenY() + 3);
    Frame();
    rig.clock.Advance(300);
    Frame();
    EXPECT_FALSE(rig.canvas.HasText("Min"));
    rig.clock.Advance(300);
    Frame();
    bool shown = false;
    for (const auto& c : rig.canvas.Of(fake::DrawCall::Text))
        if (c.text == "Min" && c.state.font == app->SmallFont.get()) shown = true;
    EXPECT_TRUE(shown);
}

}  // namespace
