// What a text box draws follows every change of its text and of the font, although the box
// measures its text again only after such a change.
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "KitRig.h"
#include "gfx/GlyphFont.h"
#include "platform/Utf8.h"

namespace kittest {
namespace {

using namespace plat::vk;

// A font whose characters differ in width, so that a text measured for another text of the same
// length would put the cursor elsewhere.
gfx::GlyphFont ProportionalFont(std::uint64_t id, int scale) {
    gfx::GlyphFont font;
    font.fallback.advance = 7 * scale;
    const std::pair<char32_t, int> widths[] = {{U'i', 2}, {U'm', 11}, {U'W', 13}, {U'@', 9}, {U' ', 4}};
    for (auto [c, w] : widths) font.glyphs[c].advance = w * scale;
    font.height = gfx::GlyphFont::BuiltIn().Height();
    font.id = id;
    return font;
}

class TextBoxDrawTest : public KitRig {
protected:
    void SetUp() override {
        kit::SetDrawMouse(0);
        kit::SetDefaultFont(&font);
        box = kit::TextBox::Create(10, 10, 300, 18, "txt", "");
        kit::AddGadget(box);
        box->SetFocus();
        TakeEvents();
    }

    int AreaLeft() const { return box->ScreenX() + kit.GetSkin().textBox.border + kit.GetSkin().textPadding; }

    // The text drawn in the last frame, and where its cursor line stood.
    struct Drawn {
        std::string text;
        float cursorX = -1;
    };
    Drawn LastFrame() const {
        Drawn d;
        for (const auto& call : canvas.Of(fake::DrawCall::Text)) d.text = call.text;
        for (const auto& call : canvas.Of(fake::DrawCall::Rect))
            if (call.x2 == 1 && call.state.r == 0) d.cursorX = call.x1;
        return d;
    }

    // The box as drawn must match its text: all of it (it fits), with the cursor line behind
    // the characters before the cursor as `font` measures them; and so must a frame with the
    // cursor put at the end (which changes no text), where a measure of an older text shows.
    void ExpectDrawnAsItIs(const gfx::GlyphFont& font) {
        ExpectCursorWhereItIs(font);
        const int cursor = box->GetCursorPosition();
        box->SetCursorPosition(static_cast<int>(plat::utf8::Decode(box->GetText()).size()));
        canvas.Clear();
        Frame();
        ExpectCursorWhereItIs(font);
        box->SetCursorPosition(cursor);
    }
    void ExpectCursorWhereItIs(const gfx::GlyphFont& font) {
        const Drawn d = LastFrame();
        const std::string text = box->GetText();
        EXPECT_EQ(d.text, text);
        const std::u32string chars = plat::utf8::Decode(text);
        float before = 0;
        for (int i = 0; i < box->GetCursorPosition(); ++i) before += static_cast<float>(font.Find(chars[i]).advance);
        EXPECT_EQ(d.cursorX, std::round(static_cast<float>(AreaLeft()) + before)) << "cursor at " << box->GetCursorPosition();
    }

    // Ids far from those of loaded fonts, which count up from 1.
    gfx::GlyphFont font = ProportionalFont(1u << 30, 1);
    kit::TextBox* box = nullptr;
};

TEST_F(TextBoxDrawTest, EveryKindOfEditIsDrawnInTheNextFrame) {
    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    // Each edit starts from what the one before it left, drawn at least once, so a measure kept
    // from an earlier text would show. Deletions take characters of another width than the
    // ones that move up into their place.
    const Edit edits[] = {
        {"replaced by a text of the same length", [&] { box->SetText("mmmm"); }},
        {"replaced by a shorter text", [&] { box->SetText("iii"); }},
        {"a character typed", [&] { TypeChar('W', "W"); }},
        {"text inserted", [&] { box->InsertText("@@"); }},
        {"Backspace", [&] {
             box->SetCursorPosition(4);
             Frame();
             Key(Backspace);
         }},
        {"Delete", [&] {
             box->SetCursorPosition(0);
             Frame();
             Key(Delete);
         }},
        {"a selection deleted", [&] {
             box->SetText("imWmi");
             box->SetCursorPosition(1);
             Frame();
             input.Press(Shift);
             input.Tap(Right);
             input.Tap(Right);
             Frame();
             KeyRelease(Shift);
             Key(Backspace);
         }},
        {"a selection replaced by typing", [&] {
             input.Press(Shift);
             input.Tap(End);
             Frame();
             KeyRelease(Shift);
             TypeChar('M', "m");
         }},
    };
    box->SetText("iiii");
    box->SetCursorPosition(4);
    Frame();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.apply();
        canvas.Clear();
        Frame();
        ExpectDrawnAsItIs(font);
    }
}

TEST_F(TextBoxDrawTest, ANewDefaultFontIsMeasuredAtTheNextFrame) {
    box->SetText("mimi W");
    box->SetCursorPosition(5);
    canvas.Clear();
    Frame();
    ExpectDrawnAsItIs(font);

    // The same text, unchanged, in a font twice as wide.
    gfx::GlyphFont wide = ProportionalFont((1u << 30) + 1, 2);
    kit::SetDefaultFont(&wide);
    canvas.Clear();
    Frame();
    ExpectDrawnAsItIs(wide);
}

}  // namespace
}  // namespace kittest
