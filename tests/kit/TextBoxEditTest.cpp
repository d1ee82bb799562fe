// Editing in a text box: keys, the cursor and the selection, and the programmatic operations.
#include "KitRig.h"
#include "platform/Utf8.h"

namespace kittest {
namespace {

using namespace plat::vk;

// Fixture with one empty box "txt", 200 units wide, added and focused before each test; the final
// TakeEvents drains what the setup raised, so later TakeEvents calls see only what the test
// caused.
class TextBoxEditTest : public KitRig {
protected:
    void SetUp() override {
        kit::SetDrawMouse(0);
        box = kit::TextBox::Create(10, 10, 200, 18, "txt", "");
        kit::AddGadget(box);
        box->SetFocus();
        TakeEvents();
    }
    kit::TextBox* box = nullptr;
};

// One key as the platform delivers it: a press, followed by the typed text for a character key.
struct Stroke {
    // Key code tapped for this stroke; it is also the data expected in the stroke's one
    // EVENT_KEY_HIT.
    int vk;
    // When not null, this text is typed right after the tap in the same frame, as a character key
    // delivers it; the pair still counts as one keystroke.
    const char* text = nullptr;
    // When set, Shift is pressed before the tap and released only after the frame, so the key is
    // seen with Shift held.
    bool shift = false;
};

// One scripted edit: starting text and cursor, the strokes to play, then the expected text, cursor
// and selection, where an empty selection means none.
struct EditCase {
    const char* what;
    const char* start;
    int cursor;
    std::vector<Stroke> strokes;
    const char* text;
    int cursorAfter;
    const char* selection;
};

// Every stroke, including those that change nothing (Left at the start, Up, Insert), must raise
// exactly one key hit carrying its key code, and none may take the focus away.
TEST_F(TextBoxEditTest, KeysEditTheTextAndEachRaisesOneKeyHit) {
    // Plain keys that type nothing, so their text stays null.
    const Stroke left{Left}, right{Right}, home{Home}, end{End}, back{Backspace}, del{Delete};
    const Stroke shiftLeft{Left, nullptr, true}, shiftRight{Right, nullptr, true};
    const Stroke shiftHome{Home, nullptr, true}, shiftEnd{End, nullptr, true};
    // Trace of the anchor case: the anchor stays at 2; Shift+Right gives cursor 3 and "c",
    // Shift+Left returns to 2 with nothing selected, and a second Shift+Left gives cursor 1 and
    // "b". In the replace case, Shift+Home from 3 selects "abc" and Z takes its place, leaving
    // "Zd" with the cursor at 1.
    const EditCase cases[] = {
        {"typing at the end", "xy", 2, {{KeyA, "a"}, {'B', "b"}}, "xyab", 4, ""},
        {"typing in the middle", "xy", 1, {{'Q', "Q", true}}, "xQy", 2, ""},
        {"typing a digit and a blank", "", 0, {{Key0 + 7, "7"}, {Space, " "}}, "7 ", 2, ""},
        {"typing a character beyond ASCII", "ab", 1, {{'E', "\xC3\xA9"}}, "a\xC3\xA9" "b", 2, ""},
        {"Backspace removes the character before the cursor", "abc", 2, {back}, "ac", 1, ""},
        {"Backspace at the start changes nothing", "abc", 0, {back}, "abc", 0, ""},
        {"Delete removes the character after the cursor", "abc", 1, {del}, "ac", 1, ""},
        {"Delete at the end changes nothing", "abc", 3, {del}, "abc", 3, ""},
        {"Left and Right move by one", "abcd", 2, {left, left, right}, "abcd", 1, ""},
        {"Left stops at the start", "ab", 0, {left}, "ab", 0, ""},
        {"Right stops at the end", "ab", 2, {right}, "ab", 2, ""},
        {"Home and End", "abcd", 2, {home}, "abcd", 0, ""},
        {"End", "abcd", 1, {end}, "abcd", 4, ""},
        {"Shift with Left selects backwards", "abcd", 3, {shiftLeft, shiftLeft}, "abcd", 1, "bc"},
        {"Shift with Right selects forwards", "abcd", 1, {shiftRight, shiftRight}, "abcd", 3, "bc"},
        {"Shift with Home selects to the start", "abcd", 2, {shiftHome}, "abcd", 0, "ab"},
        {"Shift with End selects to the end", "abcd", 1, {shiftEnd}, "abcd", 4, "bcd"},
        {"moving back over the anchor flips the selection", "abcd", 2, {shiftRight, shiftLeft, shiftLeft}, "abcd", 1, "b"},
        {"a typed character replaces the selection", "abcd", 3, {shiftHome, {KeyZ, "Z"}}, "Zd", 1, ""},
        {"Backspace removes the selection", "abcd", 1, {shiftRight, shiftRight, back}, "ad", 1, ""},
        {"Delete removes the selection", "abcd", 3, {shiftLeft, shiftLeft, del}, "ad", 1, ""},
        {"Left without Shift collapses a selection to its start", "abcd", 1, {shiftEnd, left}, "abcd", 1, ""},
        {"Right without Shift collapses a selection to its end", "abcd", 3, {shiftHome, right}, "abcd", 3, ""},
        {"keys that edit nothing leave the text", "ab", 1, {{Up}, {Down}, {Insert}, {PageUp}}, "ab", 1, ""},
    };
    // All cases share one box; SetText and SetCursorPosition raise no events, and
    // SetCursorPosition clears any selection, so nothing carries over from the case before.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        box->SetText(c.start);
        box->SetCursorPosition(c.cursor);
        // Built alongside the strokes: one expected hit per stroke, whether or not the stroke
        // types text.
        std::vector<Ev> expectedHits;
        for (const Stroke& s : c.strokes) {
            if (s.shift) input.Press(Shift);
            input.Tap(s.vk);
            if (s.text) input.Type(s.text);
            Frame();
            if (s.shift) KeyRelease(Shift);
            expectedHits.push_back({"txt", kit::EVENT_KEY_HIT, s.vk});
        }
        EXPECT_EQ(box->GetText(), c.text);
        EXPECT_EQ(box->GetCursorPosition(), c.cursorAfter);
        EXPECT_EQ(box->GetSelection(), c.selection);
        // Filtered to key hits because the strokes may raise other kinds of events, which are not
        // checked here.
        EXPECT_EQ(OfKind(TakeEvents(), kit::EVENT_KEY_HIT), expectedHits);
        EXPECT_EQ(kit::ActiveGadget(), box);
    }
}

// The modifiers that count are the ones held when the key went down, even if Shift comes up in the
// same frame or within the same frame's input.
TEST_F(TextBoxEditTest, EachKeyTakesTheModifiersHeldWhenItWentDown) {
    // Shift down in one frame, Home and Shift's release in the next (a quick chord cut by the
    // frame boundary): the Home still selects.
    box->SetText("abcd");
    box->SetCursorPosition(2);
    // Shift goes down in a frame of its own; Home and Shift's release then arrive together in the
    // next frame, and Home still selects from 2 back to 0.
    input.Press(Shift);
    Frame();
    input.Tap(Home);
    input.Release(Shift);
    Frame();
    EXPECT_EQ(box->GetSelection(), "ab");
    // Shift+Right, then Right without Shift, inside one frame: the second collapses the selection.
    box->SetCursorPosition(1);
    input.Press(Shift);
    input.Tap(Right);
    input.Release(Shift);
    input.Tap(Right);
    Frame();
    EXPECT_EQ(box->GetSelection(), "");
    EXPECT_EQ(box->GetCursorPosition(), 2);
}

// Typed text arriving with no key press still raises one key hit: lower-case letters report their
// upper-case code, and other characters keep their own code, including the two-byte one reported
// as 0xE9.
TEST_F(TextBoxEditTest, TypedTextWithoutItsKeyPressReportsTheUpperCaseCode) {
    const struct {
        const char* typed;
        int code;
    } cases[] = {{"a", 'A'}, {"z", 'Z'}, {"Q", 'Q'}, {"5", '5'}, {"*", '*'}, {"\xC3\xA9", 0xE9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared per case, so each typed character is the whole text; the exact event list also
        // shows that no change or focus event comes along while the box keeps the focus.
        box->SetText("");
        input.Type(c.typed);
        Frame();
        EXPECT_EQ(box->GetText(), c.typed);
        EXPECT_EQ(TakeEvents(), (std::vector<Ev>{{"txt", kit::EVENT_KEY_HIT, c.code}}));
    }
}

// Shift and CapsLock alone raise no key hit, and tab, carriage return, line feed and DEL typed as
// text are not inserted.
TEST_F(TextBoxEditTest, ModifierKeysAloneAndControlCharactersDoNothing) {
    box->SetText("ab");
    Key(Shift);
    Key(CapsLock);
    input.Type("\t\r\n\x7f");
    Frame();
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_TRUE(TakeEvents().empty());
}

// Input within one frame is handled in the order it was delivered: "ab" is typed, Left puts the
// cursor between a and b, and c goes there, giving "acb" with the cursor at 2 and the four hits in
// tap order.
TEST_F(TextBoxEditTest, SeveralCharactersInOneFrameAreInsertedInOrder) {
    input.Tap(KeyA);
    input.Type("a");
    input.Tap('B');
    input.Type("b");
    input.Tap(Left);
    input.Tap(KeyC);
    input.Type("c");
    Frame();
    EXPECT_EQ(box->GetText(), "acb");
    EXPECT_EQ(box->GetCursorPosition(), 2);
    EXPECT_EQ(OfKind(TakeEvents(), kit::EVENT_KEY_HIT),
              (std::vector<Ev>{{"txt", 11, KeyA}, {"txt", 11, 'B'}, {"txt", 11, Left}, {"txt", 11, KeyC}}));
}

// SetText keeps the cursor when it fits and otherwise limits it to the new length: 5 stays 5 in
// eight characters but becomes 2 in "ab" and 0 in "".
TEST_F(TextBoxEditTest, SetTextKeepsCursorAndAnchorLimitedToTheNewLength) {
    box->SetText("abcdef");
    box->SetCursorPosition(5);
    EXPECT_TRUE(TakeEvents().empty());

    box->SetText("abcdefgh");
    EXPECT_EQ(box->GetCursorPosition(), 5) << "a longer text keeps the cursor";
    box->SetText("ab");
    EXPECT_EQ(box->GetCursorPosition(), 2) << "a shorter text limits it";
    box->SetText("");
    EXPECT_EQ(box->GetCursorPosition(), 0);

    // A selection from 4 back to 1 ("bcd"): the anchor at 4 is kept, and limited, like the cursor.
    box->SetText("abcdef");
    // Three Shift+Left presses from 4 leave the cursor at 1 and the anchor at 4.
    box->SetCursorPosition(4);
    input.Press(Shift);
    input.Tap(Left);
    input.Tap(Left);
    input.Tap(Left);
    Frame();
    KeyRelease(Shift);
    ASSERT_EQ(box->GetSelection(), "bcd");
    TakeEvents();
    // Same length, so both ends keep their indices and the selection shows the new characters in
    // that range.
    box->SetText("ABCDEF");
    EXPECT_EQ(box->GetSelection(), "BCD");
    // With length 3 the anchor is limited from 4 to 3 and the cursor stays at 1, so indices 1 to 3
    // give "YZ".
    box->SetText("XYZ");
    EXPECT_EQ(box->GetCursorPosition(), 1);
    EXPECT_EQ(box->GetSelection(), "YZ") << "the anchor is limited to the new end";
    EXPECT_TRUE(TakeEvents().empty()) << "SetText raises nothing";
}

// Requested positions are clamped to the range 0 to the text length: -1 gives 0, and 4 and 1000
// give 3.
TEST_F(TextBoxEditTest, SetCursorPositionIsLimitedAndClearsTheSelection) {
    box->SetText("abc");
    const struct {
        int asked, got;
    } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {1000, 3}, {-1, 0}};
    for (const auto& c : cases) {
        // Each case first rebuilds the selection "bc", so the clearing is checked for every
        // requested position.
        box->SetCursorPosition(1);
        input.Press(Shift);
        input.Tap(End);
        Frame();
        KeyRelease(Shift);
        ASSERT_EQ(box->GetSelection(), "bc");
        box->SetCursorPosition(c.asked);
        EXPECT_EQ(box->GetCursorPosition(), c.got) << c.asked;
        EXPECT_EQ(box->GetSelection(), "") << c.asked;
    }
}

// Two Shift+Left presses from 6 select indices 4 to 6 ("x)").
TEST_F(TextBoxEditTest, InsertTextReplacesTheSelectionAndPutsTheCursorBehind) {
    box->SetText("sin(x)");
    box->SetCursorPosition(6);
    input.Press(Shift);
    input.Tap(Left);
    input.Tap(Left);
    Frame();
    KeyRelease(Shift);
    ASSERT_EQ(box->GetSelection(), "x)");
    TakeEvents();

    // The selection is replaced by four characters starting at 4, so the cursor lands at 4 + 4 =
    // 8.
    box->InsertText("2*x)");
    EXPECT_EQ(box->GetText(), "sin(2*x)");
    EXPECT_EQ(box->GetCursorPosition(), 8);
    EXPECT_EQ(box->GetSelection(), "");
    box->SetCursorPosition(0);
    // Inserting an empty text leaves the text unchanged.
    box->InsertText("");
    EXPECT_EQ(box->GetText(), "sin(2*x)");
    // Inserted at 0, this text is two characters but three bytes, and the cursor ends at 2.
    box->InsertText("\xC3\xA9+");
    EXPECT_EQ(box->GetText(), "\xC3\xA9+sin(2*x)");
    EXPECT_EQ(box->GetCursorPosition(), 2) << "the cursor counts characters, not bytes";
    EXPECT_TRUE(TakeEvents().empty()) << "InsertText raises nothing";
}

// Texts of one- to four-byte characters come back byte for byte.
TEST_F(TextBoxEditTest, TextIsKeptExactlyAsUnicode) {
    const std::string texts[] = {"", "x*x", "\xCE\xB1+\xE2\x88\x9A" "2", "\xF0\x9F\x98\x80"};
    for (const std::string& t : texts) {
        box->SetText(t);
        EXPECT_EQ(box->GetText(), t);
    }
    // Three two-byte characters; Backspace from the cursor at 3 must remove the last two bytes
    // together.
    box->SetText("\xCE\xB1\xCE\xB2\xCE\xB3");
    box->SetCursorPosition(3);
    Key(Backspace);
    EXPECT_EQ(box->GetText(), "\xCE\xB1\xCE\xB2") << "Backspace removes one whole character";
    // Bytes that are not UTF-8 come back as replacement characters, never as broken text.
    box->SetText(std::string("a\xFF", 2));
    EXPECT_EQ(box->GetText(), "a\xEF\xBF\xBD");
}

// A text of one- to four-byte characters, long enough that indices far from its start are
// reached: every edit and selection agrees with the same edit made on the characters one by one.
TEST_F(TextBoxEditTest, EditsFarIntoALongTextOfMixedWidthsLandOnWholeCharacters) {
    // Five characters whose UTF-8 encodings take one, two, three and four bytes, repeated 120
    // times to 600 characters; model holds code points, so its indices are the box's character
    // indices.
    const std::u32string pattern = U"a\u00E9\u20AC\U0001F600x";
    std::u32string model;
    while (model.size() < 600) model += pattern;
    box->SetText(plat::utf8::Encode(model));
    ASSERT_EQ(box->GetText(), plat::utf8::Encode(model));

    struct Case {
        // A -1 cursor is replaced by the model's current length, because earlier cases change that
        // length.
        int cursor;  // -1: at the end
        Stroke stroke;
    } cases[] = {{63, {Delete}}, {64, {Backspace}}, {65, {'E', "\xC3\xA9"}}, {128, {Backspace}},
                 {255, {Delete}}, {256, {Backspace}}, {257, {'E', "\xC3\xA9"}}, {-1, {Backspace}},
                 {1, {Backspace}}};
    // Copied by value so the -1 cursor can be rewritten. Each edit is repeated on the model: typed
    // text is inserted at the cursor, Backspace erases the character before it, and Delete erases
    // the one at it. ASSERT stops at the first mismatch, since every later case builds on this
    // text.
    for (Case c : cases) {
        if (c.cursor < 0) c.cursor = static_cast<int>(model.size());
        box->SetCursorPosition(c.cursor);
        if (c.stroke.text) {
            TypeChar(c.stroke.vk, c.stroke.text);
            model.insert(static_cast<size_t>(c.cursor), plat::utf8::Decode(c.stroke.text));
        } else {
            Key(c.stroke.vk);
            const size_t at = static_cast<size_t>(c.stroke.vk == Backspace ? c.cursor - 1 : c.cursor);
            model.erase(at, 1);
        }
        ASSERT_EQ(box->GetText(), plat::utf8::Encode(model)) << "at " << c.cursor;
    }

    // A selection from far inside to the end, made with the keys.
    box->SetCursorPosition(300);
    // Shift stays held across End and Left, so the anchor stays at 300 while the cursor goes to
    // the end and then back one character.
    input.Press(Shift);
    Key(End);
    Key(Left);
    KeyRelease(Shift);
    EXPECT_EQ(box->SelectionStart(), 300);
    EXPECT_EQ(box->SelectionEnd(), static_cast<int>(model.size()) - 1);
    EXPECT_EQ(box->GetSelection(), plat::utf8::Encode(model.substr(300, model.size() - 1 - 300)));
    // Replaces the selected characters from 300 up to the last one with "+", so the cursor ends at
    // 301.
    box->InsertText("+");
    model.replace(300, model.size() - 1 - 300, U"+");
    EXPECT_EQ(box->GetText(), plat::utf8::Encode(model));
    EXPECT_EQ(box->GetCursorPosition(), 301);
}

}  // namespace
}  // namespace kittest
