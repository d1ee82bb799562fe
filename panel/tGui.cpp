// Construction of the control panel: the colour table, the kit's settings, and every widget in
// the order that is also the keyboard focus order.
#include "panel/tGui.h"

#include <chrono>
#include <random>
#include <utility>

#include "kit/Kit.h"
#include "platform/NumberText.h"
#include "platform/ResourcePath.h"


namespace {

// One RGB triple per slot, each component 0 to 255; the constructor copies the triples over
// slotColors, so this table decides the colours of the labels and check boxes.
const int kSlotColors[expr::kSlots][3] = {
    {255, 99, 71},  {244, 164, 96}, {154, 205, 50},  {0, 255, 127}, {72, 209, 204},
    {135, 206, 250}, {147, 112, 219}, {219, 112, 147}, {221, 225, 40}, {0, 122, 184},
};

// These go into the expression boxes as typed here, capitals included, because construction puts
// them in with SetText and does not lower-case them.
const char* const kDefaultExpressions[expr::kSlots] = {
    "x",
    "x*x",
    "sqrt(x)",
    "exp(-x*x*2)/1",
    "1-tanh(x*x*3)",
    "(b*x)*Exp(1.0-b*x)",
    "(0.121808*x + 2.47731/(x + 2.86611/x))",
    "(abs(((0.5)+(x*(0.5))))-abs(((0.5)-(x*(0.5)))))",
    "0.5*sin(x*4)/x",
    "atan(f1(x)*4)/x/1.608",
};

// Slot labels get names nobody looks up: random numbers from 1 to 999999.
std::string RandomLabelName() {
    // Seeded once, on the first call, from the steady clock, so the names differ between runs
    // while later calls keep drawing from the same sequence.
    static std::mt19937 rng(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return plat::FormatInt(std::uniform_int_distribution<int>(1, 999999)(rng));
}

// Indexed("chkEnable", 3) gives "chkEnable3", whose last digit IndexFromName reads back as the
// slot; this holds only while indices stay single digits.
std::string Indexed(const char* word, int index) { return word + plat::FormatInt(index); }

}  // namespace

tGui::tGui(Services services, const gfx::GlyphFont* panelFont, const gfx::GlyphFont* tipFont,
           std::vector<std::vector<int>>& slotColors, tGraph& graph, tEval& exprs)
    : services_(std::move(services)), graph_(graph), exprs_(exprs) {
    // slotColors must already hold at least kSlots entries; each one is replaced by a
    // three-component vector.
    for (int i = 0; i < expr::kSlots; ++i)
        slotColors[i] = {kSlotColors[i][0], kSlotColors[i][1], kSlotColors[i][2]};

    kit::SetResolution(1000, 500);
    kit::SetUseEmbedded(0);
    kit::LoadTheme(plat::ResourcePath("res/Skin2", plat::ResourceKind::Folder));
    kit::SetDrawMouse(0);
    kit::SetDefaultFont(panelFont);
    kit::SetTipFont(tipFont);

    // The panel begins at x = plot::kSize, to the right of the plot square, and spans the full
    // 500-unit height.
    Panel = kit::Panel::Create(plot::kSize, 0, 504, 500, "pnlMain");
    Panel->SetGadgetColor(32, 32, 32);
    kit::AddGadget(Panel);
    Panel->Scrollbars = 0;

    for (int i = 0; i < expr::kSlots; ++i) {
        const std::vector<int>& rgb = slotColors[i];
        // Rows are 30 units apart, so slot 9 sits at y = 278 and the parameter rows begin below it
        // at 308.
        int y = 8 + 30 * i;

        kit::Label* label = kit::Label::Create(1, y, 36, 10, RandomLabelName(), Indexed("f", i) + "(x)");
        label->SetTextColor(rgb[0], rgb[1], rgb[2]);
        label->SetTransparent(1);
        Panel->AddChild(label);

        chkEnable[i] = kit::CheckBox::Create(41, y - 2, 10, 10, Indexed("chkEnable", i), "");
        chkEnable[i]->SetGadgetColor(rgb[0], rgb[1], rgb[2]);
        Panel->AddChild(chkEnable[i]);

        // Created empty; the default expressions are put in only once every widget exists.
        txtExpr[i] = kit::TextBox::Create(65, y - 4, 400, 18, Indexed("txtExpr", i), "");
        txtExpr[i]->SetGadgetColor(64, 100, 64);
        txtExpr[i]->SetTextColor(255, 255, 255);
        Panel->AddChild(txtExpr[i]);

        chkBold[i] = kit::CheckBox::Create(470, y - 2, 30, 10, Indexed("chkBold", i), "B");
        chkBold[i]->SetGadgetColor(rgb[0], rgb[1], rgb[2]);
        chkBold[i]->SetTextColor(rgb[0], rgb[1], rgb[2]);
        Panel->AddChild(chkBold[i]);
    }

    for (int j = 0; j < expr::kParameters; ++j) {
        // Row j sits at 308 + 30j, so row 3 is at 398, above the error box at 468.
        int y = 308 + 30 * j;
        kit::Label* label = kit::Label::Create(10, y + 5, 12, 12, Indexed("lb", j), std::string(1, char('A' + j)));
        label->SetTextColor(255, 255, 255);
        label->SetTransparent(1);
        Panel->AddChild(label);

        sldVar[j] = kit::Slider::Create(30, y, 295, Indexed("sldvar_", j), 0);
        sldVar[j]->SetMin(0);
        // A range of 0 to 1000 in steps of 1 matches ParameterValue, which scales the position by
        // 0.001, so position 0 gives Min and 1000 gives Max.
        sldVar[j]->SetMax(1000);
        sldVar[j]->SetInterval(1);
        sldVar[j]->SetGadgetColor(160, 160, 160);
        sldVar[j]->SetFocusColor(192, 192, 64);
        Panel->AddChild(sldVar[j]);

        txtMin[j] = kit::TextBox::Create(340, y, 30, 12, Indexed("txtmin_", j), "0");
        txtMax[j] = kit::TextBox::Create(375, y, 30, 12, Indexed("txtmax_", j), "1");
        txtMin[j]->SetTip("Min");
        txtMax[j]->SetTip("Max");
        Panel->AddChild(txtMin[j]);
        Panel->AddChild(txtMax[j]);
    }

    txtError = kit::TextBox::Create(65, 468, 400, 20, "txtError", "");
    txtError->SetGadgetColor(64, 100, 64);
    txtError->SetTextColor(255, 255, 255);
    Panel->AddChild(txtError);
    // The label's y is taken from the box itself, 5 units below its top.
    kit::Label* errorLabel = kit::Label::Create(18, txtError->Y() + 5, 40, 10, "lblerr", "Error:");
    errorLabel->SetTransparent(1);
    errorLabel->SetTextColor(255, 255, 255);
    Panel->AddChild(errorLabel);

    // SetText raises no event, so these defaults neither enable nor commit any slot until the user
    // does.
    for (int i = 0; i < expr::kSlots; ++i) txtExpr[i]->SetText(kDefaultExpressions[i]);
}
