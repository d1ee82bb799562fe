// The keyboard focus: Tab order over the widget tree, SetFocus and its events, what a press
// does to the focus, and the outline of the focused widget.
#include "KitRig.h"

namespace kittest {
namespace {

using namespace plat::vk;

class FocusTest : public KitRig {
protected:
    void SetUp() override {
        // With the kit's own pointer turned off, the canvas records only widget drawing, so the
        // outline counts below see no pointer rectangles.
        kit::SetDrawMouse(0);
        // The panel is 504 wide at x 500, so it reaches past the 1000-unit screen width that
        // RefreshTest's clip checks show; its children are placed in its client area, inside its
        // border.
        panel = kit::Panel::Create(500, 0, 504, 500, "pnl");
        kit::AddGadget(panel);
        // Add puts the widget in byName as well as in the panel, which is the only way to reach
        // the label later, because Named searches the focus order and labels are not in it.
        Add(kit::Label::Create(1, 8, 36, 10, "lbl", "f0(x)"));
        Add(kit::CheckBox::Create(41, 6, 10, 10, "chk0", ""));
        Add(kit::TextBox::Create(65, 4, 400, 18, "txt0", "x"));
        Add(kit::CheckBox::Create(470, 6, 30, 10, "chkB0", "B"));
        // The nested panel is added directly rather than through Add, so neither it nor its
        // children are in byName; its children still join the Tab order between chkB0 and sld.
        sub = kit::Panel::Create(10, 100, 300, 100, "sub");
        panel->AddChild(sub);
        sub->AddChild(kit::CheckBox::Create(5, 5, 10, 10, "chkS", ""));
        sub->AddChild(kit::TextBox::Create(20, 5, 100, 18, "txtS", ""));
        sub->AddChild(kit::Label::Create(130, 5, 30, 10, "lblS", "S"));
        Add(kit::Slider::Create(30, 308, 295, "sld", 0));
        Add(kit::TextBox::Create(340, 308, 30, 12, "txt1", "0"));
        // Created after every child of the panel and added at the top level, this box comes last
        // in the Tab order.
        top = kit::CheckBox::Create(10, 10, 10, 10, "chkTop", "");
        kit::AddGadget(top);
    }
    void Add(kit::Gadget* g) {
        panel->AddChild(g);
        byName[g->Name()] = g;
    }
    // Searches only the focus order, so it returns nullptr for labels and panels; callers
    // dereference the result unchecked, so pass only names listed in
    // TabOrderIsCreationOrderOverTheWholeTree.
    kit::Gadget* Named(const std::string& name) {
        for (kit::Gadget* g : kit.FocusOrder())
            if (g->Name() == name) return g;
        return nullptr;
    }
    std::string FocusedName() const {
        // "(none)" stands for no focus so that a failed comparison prints something readable.
        return kit::ActiveGadget() ? kit::ActiveGadget()->Name() : "(none)";
    }
    kit::Panel* panel = nullptr;
    kit::Panel* sub = nullptr;
    kit::CheckBox* top = nullptr;
    std::map<std::string, kit::Gadget*> byName;
};

// The expected list leaves out lbl, lblS, pnl and sub: labels and panels take no place in the
// order, and the nested panel's children sit where the panel was added.
TEST_F(FocusTest, TabOrderIsCreationOrderOverTheWholeTree) {
    std::vector<std::string> order;
    for (kit::Gadget* g : kit.FocusOrder()) order.push_back(g->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"chk0", "txt0", "chkB0", "chkS", "txtS", "sld", "txt1", "chkTop"}));
}

TEST_F(FocusTest, TabAndShiftTabMoveTheFocusAndWrap) {
    const struct {
        const char* from;
        bool shift;
        const char* to;
    } cases[] = {
        {"chk0", false, "txt0"},   {"txt0", false, "chkB0"}, {"chkB0", false, "chkS"}, {"txtS", false, "sld"},
        {"sld", false, "txt1"},    {"chkTop", false, "chk0"}, {"chk0", true, "chkTop"}, {"sld", true, "txtS"},
        {"chkS", true, "chkB0"},   {"txt0", true, "chk0"},
    };
    // The chkTop→chk0 and chk0 shift→chkTop cases check the wrap at each end of the order.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.shift ? " shift+tab" : " tab"));
        Named(c.from)->SetFocus();
        // Drops the events SetFocus just raised, so that only the events of the Tab frame are
        // compared.
        TakeEvents();
        // Shift is pressed without a frame of its own, so it is held during the Tab frame;
        // KeyRelease then runs one more frame, which must raise nothing.
        if (c.shift) input.Press(Shift);
        Key(Tab);
        if (c.shift) KeyRelease(Shift);
        EXPECT_EQ(FocusedName(), c.to);
        EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{c.from, kit::EVENT_LOST_FOCUS, 0}, {c.to, kit::EVENT_GAIN_FOCUS, 0}}))
            << "Tab raises no key hit";
    }
}

TEST_F(FocusTest, TabDoesNothingWhileNothingHasTheFocus) {
    // SetUp focuses nothing, so both Tab and Shift+Tab here start with no focus.
    Key(Tab);
    input.Press(Shift);
    Key(Tab);
    KeyRelease(Shift);
    EXPECT_EQ(kit::ActiveGadget(), nullptr);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FocusTest, TabLeavesTheTextOfATextBoxAlone) {
    auto* box = static_cast<kit::TextBox*>(Named("txt0"));
    box->SetFocus();
    // The Tab press and a "\t" typed as text reach the same frame, as the platform reports a Tab
    // key, and the box must ignore the text as well.
    input.Tap(Tab);
    input.Type("\t");
    Frame();
    EXPECT_EQ(box->GetText(), "x");
    EXPECT_EQ(FocusedName(), "chkB0");
}

TEST_F(FocusTest, SetFocusRaisesTheOldWidgetsEventsFirst) {
    auto* box = static_cast<kit::TextBox*>(Named("txt0"));
    box->SetFocus();
    EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{"txt0", kit::EVENT_GAIN_FOCUS, 0}}));
    // Typing makes the text "xy", and the events of that frame are dropped; the box reports the
    // edit later, when it loses the focus.
    TypeChar('Y', "y");
    TakeEvents();

    Named("sld")->SetFocus();
    // The old widget's lost-focus and change events come before the new widget's gain.
    EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{"txt0", kit::EVENT_LOST_FOCUS, 0},
                                             {"txt0", kit::EVENT_CHANGE, 0},
                                             {"sld", kit::EVENT_GAIN_FOCUS, 0}}));
    EXPECT_EQ(FocusedName(), "sld");

    Named("sld")->SetFocus();
    EXPECT_TRUE(TakeEvents().empty()) << "nothing happens when it already has the focus";

    // The label is fetched through byName because Named cannot find a widget outside the focus
    // order.
    byName["lbl"]->SetFocus();
    panel->SetFocus();
    EXPECT_TRUE(TakeEvents().empty()) << "labels and panels never take the focus";
    EXPECT_EQ(FocusedName(), "sld");
    EXPECT_FALSE(byName["lbl"]->HasFocus());
    EXPECT_TRUE(Named("sld")->HasFocus());
}

TEST_F(FocusTest, EventsOfSetFocusBetweenFramesJoinTheQueueAndTheNextRefreshDropsThem) {
    Named("chk0")->SetFocus();
    Named("txt0")->SetFocus();
    // Taken one by one, as the application's event loop takes them.
    auto first = kit::GetEvent();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->gadget, Named("chk0"));
    EXPECT_EQ(first->id, kit::EVENT_GAIN_FOCUS);
    Frame();  // the two events still queued are dropped by Refresh
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FocusTest, APressOnSomethingThatTakesNoFocusDropsIt) {
    const struct {
        const char* what;
        int x, y;
    } places[] = {
        {"a label", 500 + 2 + 5, 2 + 12},
        {"the panel's background", 500 + 2 + 200, 2 + 250},
        {"outside every widget", 100, 100},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        Named("txt0")->SetFocus();
        TakeEvents();
        ClickAt(p.x, p.y);
        EXPECT_EQ(kit::ActiveGadget(), nullptr);
        EXPECT_EQ(OfKind(TakeEvents(), kit::EVENT_LOST_FOCUS).size(), 1u);
    }
    // Only the left button decides the focus.
    Named("txt0")->SetFocus();
    // A press of button 2 at a place where a left press dropped the focus leaves it unchanged.
    ClickAt(100, 100, 2);
    EXPECT_EQ(FocusedName(), "txt0");
}

TEST_F(FocusTest, TheFocusedWidgetIsOutlinedInItsFocusColour) {
    kit::Gadget* slider = Named("sld");
    slider->SetFocusColor(192, 192, 64);
    slider->SetFocus();
    Frame();
    // Bounds gives the widget's own rectangle; the outline is one unit outside it on every side.
    const gfx::Rect inner = slider->Bounds();
    const gfx::Rect b{inner.x - 1, inner.y - 1, inner.w + 2, inner.h + 2};  // just outside the widget
    int edges = 0;
    for (const auto& call : canvas.Of(fake::DrawCall::Rect)) {
        if (call.state.r != 192 || call.state.g != 192 || call.state.b != 64) continue;
        // In DrawCall the x2 and y2 fields hold the width and height. With Bounds {x, y, w, h},
        // the top edge is the rectangle (x-1, y-1) of size w+2 by 1.
        const bool top = call.x1 == b.x && call.y1 == b.y && call.x2 == b.w && call.y2 == 1;
        const bool bottom = call.x1 == b.x && call.y1 == b.y + b.h - 1 && call.x2 == b.w && call.y2 == 1;
        const bool left = call.x1 == b.x && call.x2 == 1;
        const bool right = call.x1 == b.x + b.w - 1 && call.x2 == 1;
        edges += top + bottom + left + right;
    }
    EXPECT_EQ(edges, 4);

    // The default focus colour, on another widget; the old one is no longer outlined.
    canvas.Clear();
    Named("chk0")->SetFocus();
    Frame();
    int grey = 0, yellow = 0;
    for (const auto& call : canvas.Of(fake::DrawCall::Rect)) {
        // 170,170,170 is the default focus colour. Four grey edges and no yellow ones mean the
        // outline moved to chk0 and the slider's colour went with it.
        grey += call.state.r == 170 && call.state.g == 170 && call.state.b == 170;
        yellow += call.state.r == 192 && call.state.g == 192 && call.state.b == 64;
    }
    EXPECT_EQ(grey, 4);
    EXPECT_EQ(yellow, 0);
}

}  // namespace
}  // namespace kittest
