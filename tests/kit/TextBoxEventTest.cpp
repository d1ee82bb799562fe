// The events a text box raises (Enter, clipboard chords, clicks, change on leaving), the keys it
// ignores, the mouse placing the cursor, and how it is drawn.
#include "KitRig.h"

#include "gfx/GlyphFont.h"

namespace kittest {
namespace {

using namespace plat::vk;

// Fixture with the box "txt" holding "abc" and a second, empty box "txtOther" below it; neither is
// focused at the start, so each test sets the focus it needs.
class TextBoxEventTest : public KitRig {
protected:
    void SetUp() override {
        kit::SetDrawMouse(0);
        box = kit::TextBox::Create(10, 10, 200, 18, "txt", "abc");
        kit::AddGadget(box);
        other = kit::TextBox::Create(10, 60, 200, 18, "txtOther", "");
        kit::AddGadget(other);
    }
    // Where character boundary `i` of the box's text lies, with the box unscrolled.
    int EdgeX(int i) const {
        // The text area starts at the box's left edge plus border and padding, and boundary i lies
        // i advances of 'a' to the right of it, so this works only while the text is not scrolled
        // and each character before i has the width of 'a'.
        const kit::Skin& skin = kit.GetSkin();
        return box->ScreenX() + skin.textBox.border + skin.textPadding + i * Advance();
    }
    static int Advance() { return gfx::GlyphFont::BuiltIn().Find('a').advance; }

    kit::TextBox* box = nullptr;
    kit::TextBox* other = nullptr;
};

// Typing d makes the text "abcd", and Shift+Left selects "d". Enter then raises lost focus, then
// change because the text differs from "abc", and only then the key hit, leaving no gadget active.
TEST_F(TextBoxEventTest, EnterGivesUpTheFocusBeforeItsKeyHit) {
    box->SetFocus();
    box->SetCursorPosition(3);
    TakeEvents();
    TypeChar('D', "d");
    input.Press(Shift);
    input.Tap(Left);
    Frame();
    KeyRelease(Shift);
    ASSERT_EQ(box->GetSelection(), "d");
    TakeEvents();

    Key(Enter);
    EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{"txt", kit::EVENT_LOST_FOCUS, 0},
                                             {"txt", kit::EVENT_CHANGE, 0},
                                             {"txt", kit::EVENT_KEY_HIT, Enter}}));
    EXPECT_EQ(kit::ActiveGadget(), nullptr);
    EXPECT_EQ(box->GetSelection(), "") << "Enter drops the selection";
    EXPECT_EQ(box->GetText(), "abcd");
}

// Typing x and removing it restores "abc", so Enter reports lost focus and the key hit with no
// change.
TEST_F(TextBoxEventTest, EnterWithAnUnchangedTextRaisesNoChange) {
    box->SetFocus();
    TypeChar('X', "x");
    Key(Backspace);
    TakeEvents();
    Key(Enter);
    EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{"txt", kit::EVENT_LOST_FOCUS, 0}, {"txt", kit::EVENT_KEY_HIT, Enter}}));
}

// Enter gives up the focus partway through the frame, so the Q tap and typed q that follow in that
// frame edit nothing and raise no key hit.
TEST_F(TextBoxEventTest, KeysAfterEnterInTheSameFrameReachNoBox) {
    box->SetFocus();
    TakeEvents();
    input.Tap(Enter);
    input.Tap('Q');
    input.Type("q");
    Frame();
    EXPECT_EQ(box->GetText(), "abc");
    EXPECT_EQ(OfKind(TakeEvents(), kit::EVENT_KEY_HIT).size(), 1u);
}

// A selection of "b" is made first. Control with C, X or V raises only the matching clipboard
// event, and every chord leaves the text, the selection and the focus as they were.
TEST_F(TextBoxEventTest, ControlChordsOnlyAnnounceTheClipboard) {
    box->SetFocus();
    box->SetCursorPosition(1);
    input.Press(Shift);
    input.Tap(Right);
    Frame();
    KeyRelease(Shift);
    TakeEvents();

    struct {
        int vk;
        const char* typed;
        std::vector<Ev> events;
    } const cases[] = {
        {'C', "", {{"txt", kit::EVENT_COPY, 0}}},
        {'X', "", {{"txt", kit::EVENT_CUT, 0}}},
        {'V', "", {{"txt", kit::EVENT_PASTE, 0}}},
        {'A', "a", {}},
        {Backspace, "", {}},
        {Delete, "", {}},
        {Left, "", {}},
        {Enter, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk);
        Chord(Control, c.vk, c.typed);
        EXPECT_EQ(TakeEvents(), c.events);
        EXPECT_EQ(box->GetText(), "abc") << "nothing is inserted, cut or deleted";
        EXPECT_EQ(box->GetSelection(), "b");
        EXPECT_EQ(kit::ActiveGadget(), box);
    }
}

// Each key held with Alt, Enter included, raises no event, and the box keeps both its text and the
// focus.
TEST_F(TextBoxEventTest, KeysWhileAltIsHeldAreIgnored) {
    box->SetFocus();
    TakeEvents();
    for (int vk : {int('A'), int(Backspace), int(Delete), int(Home), int(Enter), int('C')}) {
        Chord(Alt, vk, vk == 'A' ? "a" : "");
        EXPECT_TRUE(TakeEvents().empty()) << vk;
    }
    EXPECT_EQ(box->GetText(), "abc");
    EXPECT_EQ(kit::ActiveGadget(), box);
}

// This box was never focused, so typing and Backspace neither edit it nor raise events.
TEST_F(TextBoxEventTest, AnUnfocusedBoxIgnoresTheKeyboard) {
    TypeChar('A', "a");
    Key(Backspace);
    EXPECT_EQ(box->GetText(), "abc");
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(TextBoxEventTest, LeavingWithTheMouseRaisesChangeOnlyForAnEditedText) {
    box->SetFocus();
    TypeChar('Z', "z");
    ClickOn(other);
    const std::vector<Ev> got = TakeEvents();
    std::vector<Ev> focusAndChange;
    // Only focus and change events are kept, since the click raises other events too; the order
    // checked is the old box's lost focus, then its change, then the other box's gain of focus.
    for (const Ev& e : got)
        if (e.id == kit::EVENT_LOST_FOCUS || e.id == kit::EVENT_CHANGE || e.id == kit::EVENT_GAIN_FOCUS)
            focusAndChange.push_back(e);
    EXPECT_EQ(focusAndChange, (std::vector<Ev>{{"txt", kit::EVENT_LOST_FOCUS, 0},
                                               {"txt", kit::EVENT_CHANGE, 0},
                                               {"txtOther", kit::EVENT_GAIN_FOCUS, 0}}));

    // The other box was not edited: leaving it for the first one raises no change.
    ClickOn(box);
    EXPECT_TRUE(OfKind(TakeEvents(), kit::EVENT_CHANGE).empty());
}

TEST_F(TextBoxEventTest, AClickPlacesTheCursorAndReportsItOnRelease) {
    const struct {
        int button;
        int id;
    } buttons[] = {{1, kit::EVENT_CLICK_LEFT}, {2, kit::EVENT_CLICK_RIGHT}, {3, kit::EVENT_CLICK_MIDDLE}};
    // The cursor is reset to 3 for each button, so only the left button can move it to 1, and each
    // click event carries the cursor position after the click.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        box->SetCursorPosition(3);
        // Just right of the boundary after "a": the nearest boundary is 1.
        ClickAt(EdgeX(1) + 1, CentreY(box), b.button);
        const int cursor = b.button == 1 ? 1 : 3;  // only the left button moves the cursor
        EXPECT_EQ(box->GetCursorPosition(), cursor);
        EXPECT_EQ(OfKind(TakeEvents(), b.id), (std::vector<Ev>{{"txt", b.id, cursor}}));
    }
    // Nearest boundary: the left half of a character puts the cursor before it.
    ClickAt(EdgeX(2) + Advance() / 2 - 1, CentreY(box));
    EXPECT_EQ(box->GetCursorPosition(), 2);
    ClickAt(EdgeX(2) + Advance() / 2 + 1, CentreY(box));
    EXPECT_EQ(box->GetCursorPosition(), 3);
    ClickAt(box->ScreenX() + box->Width() - 3, CentreY(box));
    EXPECT_EQ(box->GetCursorPosition(), 3) << "past the text: the end";
}

// The press at boundary 1 activates the box, and the drag to boundary 4 selects "bcd".
TEST_F(TextBoxEventTest, DraggingSelects) {
    box->SetText("abcdef");
    input.MoveTo(EdgeX(1), CentreY(box));
    input.ButtonDown(1);
    Frame();
    EXPECT_EQ(kit::ActiveGadget(), box);
    input.MoveTo(EdgeX(4), CentreY(box));
    Frame();
    EXPECT_EQ(box->GetSelection(), "bcd") << "the selection follows the drag";
    // Only the horizontal position counts, so releasing 100 units below the box at boundary 5
    // extends the selection to "bcde".
    input.MoveTo(EdgeX(5), CentreY(box) + 100);  // released below the box: still selects
    Frame();
    ButtonRelease(1);
    EXPECT_EQ(box->GetSelection(), "bcde");
    EXPECT_EQ(box->GetCursorPosition(), 5);
    EXPECT_TRUE(OfKind(TakeEvents(), kit::EVENT_CLICK_LEFT).empty()) << "released outside: no click";
}

TEST_F(TextBoxEventTest, GrowsSoItsFontFits) {
    const kit::Skin& skin = kit.GetSkin();
    // Requested heights are raised to the font height plus two borders; a larger request such as
    // fits + 7 is kept as it is.
    const int fits = gfx::GlyphFont::BuiltIn().Height() + 2 * skin.textBox.border;
    EXPECT_EQ(kit::TextBox::Create(0, 0, 30, 5, "small", "")->Height(), fits);
    EXPECT_EQ(kit::TextBox::Create(0, 0, 30, fits + 7, "tall", "")->Height(), fits + 7);
}

TEST_F(TextBoxEventTest, DrawsTextCursorAndSelectionInsideTheBox) {
    box->SetTextColor(255, 255, 255);
    box->SetGadgetColor(64, 100, 64);
    Frame();
    ASSERT_TRUE(canvas.HasText("abc"));
    for (const auto& call : canvas.Of(fake::DrawCall::Text))
        EXPECT_EQ(call.state.r, 255);
    canvas.Clear();

    box->SetFocus();
    box->SetCursorPosition(3);
    input.Press(Shift);
    input.Tap(Home);
    Frame();
    KeyRelease(Shift);
    // The cursor is a one-unit line at the cursor; the selection a translucent band under the text.
    bool cursorDrawn = false, selectionDrawn = false;
    for (const auto& call : canvas.Of(fake::DrawCall::Rect)) {
        // In these Rect calls x2 holds the width: the cursor is a width-1 rect at boundary 0 after
        // Shift+Home, and the selection is a band three advances wide.
        if (call.x2 == 1 && call.x1 == EdgeX(0)) {
            cursorDrawn = true;
            EXPECT_EQ(call.state.clip.x, box->ScreenX() + kit.GetSkin().textBox.border) << "clipped to the box";
        }
        if (call.state.alpha < 1.0f && call.x1 == EdgeX(0) && call.x2 == 3 * Advance()) selectionDrawn = true;
    }
    EXPECT_TRUE(cursorDrawn);
    EXPECT_TRUE(selectionDrawn);
}

TEST_F(TextBoxEventTest, ALongTextScrollsToKeepTheCursorInView) {
    box->SetFocus();
    // One hundred 'w' characters end far past a 200-wide box; the cursor rect is found by width 1
    // and a red component of 0.
    const std::string longText(100, 'w');
    box->SetText(longText);
    box->SetCursorPosition(100);
    Frame();
    const kit::Skin& skin = kit.GetSkin();
    const int areaLeft = box->ScreenX() + skin.textBox.border + skin.textPadding;
    const int areaRight = box->ScreenX() + box->Width() - skin.textBox.border - skin.textPadding;
    float cursorX = -1;
    for (const auto& call : canvas.Of(fake::DrawCall::Rect))
        if (call.x2 == 1 && call.state.r == 0) cursorX = call.x1;
    EXPECT_GE(cursorX, areaLeft);
    EXPECT_LT(cursorX, areaRight) << "the cursor at the end of a long text stays visible";
    const auto texts = canvas.Of(fake::DrawCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_LT(texts[0].x1, areaLeft) << "the start of the text is scrolled out";
    EXPECT_LT(texts[0].text.size(), longText.size()) << "only the visible part is drawn";

    // Home scrolls back: the text starts at the left of the text area again.
    canvas.Clear();
    // Home brings the cursor to 0, and the next frame draws the text starting at the left of the
    // text area again.
    Key(Home);
    ASSERT_EQ(canvas.Of(fake::DrawCall::Text).size(), 1u);
    EXPECT_EQ(canvas.Of(fake::DrawCall::Text)[0].x1, areaLeft);
}

TEST_F(TextBoxEventTest, AHugeTextStaysUsable) {
    box->SetFocus();
    // 200000 characters with a character typed in the middle give 200001, so End puts the cursor
    // at 200001, and the last text drawn is under 100 bytes.
    box->SetText(std::string(200000, 'x'));
    box->SetCursorPosition(100000);
    TypeChar('Y', "y");
    Key(End);
    EXPECT_EQ(box->GetCursorPosition(), 200001);
    const auto texts = canvas.Of(fake::DrawCall::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.back().text.size(), 100u);
}

}  // namespace
}  // namespace kittest
