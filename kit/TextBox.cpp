// The one-line text box: editing with keys and the mouse, the events it raises, and drawing
// with a scroll that keeps the cursor in view.
#include "kit/TextBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/Context.h"
#include "kit/Painter.h"
#include "platform/Keys.h"
#include "platform/Utf8.h"

namespace kit {

namespace {

// The selection is drawn as a translucent band behind the text, readable on light and dark boxes.
constexpr Color kSelectionColor{80, 140, 230};
constexpr float kSelectionAlpha = 0.6f;

// Keys that change nothing by themselves: they only modify other keys or toggle a lock.
bool IsModifierKey(int vk) {
    using namespace plat::vk;
    return vk == Shift || vk == Control || vk == Alt || vk == CapsLock || vk == 91 || vk == 92 ||
           vk == 144 || vk == 145 || (vk >= LShift && vk <= RAlt);
}

// Where each character starts, in kit units from the start of the text; one entry more than
// there are characters, the last being the whole width.
std::vector<float> CharacterEdges(const std::u32string& text, const TextMeasure& measure) {
    std::vector<float> edges(text.size() + 1, 0.0f);
    for (size_t i = 0; i < text.size(); ++i) edges[i + 1] = edges[i] + measure.Advance(text[i]);
    return edges;
}

}  // namespace

TextBox* TextBox::Create(int x, int y, int w, int h, const std::string& name, const std::string& text) {
    Context& kit = Current();
    const int fits = kit.Measure().Height() + 2 * kit.GetSkin().textBox.border;
    return kit.Adopt(std::make_unique<TextBox>(x, y, w, std::max(h, fits), name, text));
}

TextBox::TextBox(int x, int y, int w, int h, std::string name, std::string text)
    : Gadget(x, y, w, h, std::move(name)), text_(plat::utf8::Decode(text)) {}

// ---------------- text, cursor and selection ----------------

std::string TextBox::GetText() const { return plat::utf8::Encode(text_); }

void TextBox::SetText(const std::string& text) {
    text_ = plat::utf8::Decode(text);
    TextChanged();
    const int length = static_cast<int>(text_.size());
    cursor_ = std::min(cursor_, length);
    if (anchor_ >= 0) anchor_ = std::min(anchor_, length);
}

void TextBox::SetCursorPosition(int index) {
    cursor_ = std::clamp(index, 0, static_cast<int>(text_.size()));
    anchor_ = -1;
}

int TextBox::SelectionStart() const { return HasSelection() ? std::min(anchor_, cursor_) : cursor_; }
int TextBox::SelectionEnd() const { return HasSelection() ? std::max(anchor_, cursor_) : cursor_; }

std::string TextBox::GetSelection() const {
    if (!HasSelection()) return {};
    const int start = SelectionStart();
    return plat::utf8::Encode(text_.substr(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start)));
}

void TextBox::InsertText(const std::string& text) { Insert(plat::utf8::Decode(text)); }

void TextBox::DeleteSelection() {
    if (HasSelection()) {
        const int start = SelectionStart();
        text_.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
        TextChanged();
        cursor_ = start;
    }
    anchor_ = -1;
}

void TextBox::Insert(const std::u32string& chars) {
    DeleteSelection();
    text_.insert(static_cast<size_t>(cursor_), chars);
    TextChanged();
    cursor_ += static_cast<int>(chars.size());
}

void TextBox::MoveCursor(int to, bool extend) {
    if (extend) {
        if (anchor_ < 0) anchor_ = cursor_;
    } else {
        anchor_ = -1;
    }
    cursor_ = std::clamp(to, 0, static_cast<int>(text_.size()));
}

// ---------------- keyboard ----------------

void TextBox::OnKey(const KeyEvent& key) {
    if (key.mods.alt) return;
    if (key.mods.control) {
        HandleControlChord(key);
        return;
    }
    if (key.kind == KeyEvent::Char) {
        Insert(std::u32string(1, key.ch));
        Raise(EVENT_KEY_HIT, key.vk);
        return;
    }
    // A character key reports itself with the character it types, which follows as a Char.
    if (key.typesCharacter || IsModifierKey(key.vk)) return;
    if (key.vk == plat::vk::Enter) {
        // Enter ends the editing: the box lets go of its selection and of the focus (raising
        // those events) before it reports the key, so the application sees the box at rest.
        anchor_ = -1;
        if (Owner()) Owner()->Focus(nullptr);
        Raise(EVENT_KEY_HIT, plat::vk::Enter);
        return;
    }
    ApplyEditKey(key);
    Raise(EVENT_KEY_HIT, key.vk);
}

void TextBox::ApplyEditKey(const KeyEvent& key) {
    using namespace plat::vk;
    const bool shift = key.mods.shift;
    switch (key.vk) {
        case Backspace:
            if (HasSelection()) {
                DeleteSelection();
            } else if (cursor_ > 0) {
                text_.erase(static_cast<size_t>(cursor_ - 1), 1);
                TextChanged();
                --cursor_;
                anchor_ = -1;
            }
            return;
        case Delete:
            if (HasSelection()) {
                DeleteSelection();
            } else if (cursor_ < static_cast<int>(text_.size())) {
                text_.erase(static_cast<size_t>(cursor_), 1);
                TextChanged();
                anchor_ = -1;
            }
            return;
        case Left:
            // Without Shift an arrow first collapses a selection onto its near end.
            MoveCursor(HasSelection() && !shift ? SelectionStart() : cursor_ - 1, shift);
            return;
        case Right:
            MoveCursor(HasSelection() && !shift ? SelectionEnd() : cursor_ + 1, shift);
            return;
        case Home: MoveCursor(0, shift); return;
        case End: MoveCursor(static_cast<int>(text_.size()), shift); return;
        default: return;  // applied without changing anything (Up, Down, Insert, ...)
    }
}

void TextBox::HandleControlChord(const KeyEvent& key) {
    // The box only announces the clipboard chords; the application decides what they do.
    if (key.kind != KeyEvent::Press) return;
    switch (key.vk) {
        case plat::vk::KeyC: Raise(EVENT_COPY); break;
        case plat::vk::KeyX: Raise(EVENT_CUT); break;
        case plat::vk::KeyV: Raise(EVENT_PASTE); break;
        default: break;
    }
}

void TextBox::OnGainFocus() { textAtFocus_ = text_; }

void TextBox::OnLostFocus() {
    selecting_ = false;
    anchor_ = -1;
    if (text_ != textAtFocus_) Raise(EVENT_CHANGE, 0);
}

// ---------------- mouse ----------------

gfx::Rect TextBox::TextArea() const {
    const Context* kit = Owner();
    const int border = kit ? kit->GetSkin().textBox.border : 0;
    const int pad = kit ? kit->GetSkin().textPadding : 0;
    const gfx::Rect b = Bounds();
    return {b.x + border + pad, b.y + border, std::max(0, b.w - 2 * (border + pad)), std::max(0, b.h - 2 * border)};
}

int TextBox::IndexAt(int mx) const {
    if (!Owner()) return cursor_;
    const TextMeasure measure = Owner()->Measure();
    const float local = static_cast<float>(mx - TextArea().x) + scroll_;
    float x = 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        const float advance = measure.Advance(text_[i]);
        if (local < x + advance / 2) return static_cast<int>(i);
        x += advance;
    }
    return static_cast<int>(text_.size());
}

void TextBox::OnMouseDown(int button, int mx, int) {
    if (button != 1) return;
    cursor_ = IndexAt(mx);
    anchor_ = cursor_;
    selecting_ = true;
}

void TextBox::OnMouseDrag(int mx, int) {
    if (selecting_) cursor_ = IndexAt(mx);
}

void TextBox::OnMouseUp(int button, int mx, int, bool over) {
    if (button == 1 && selecting_) {
        cursor_ = IndexAt(mx);
        selecting_ = false;
        if (anchor_ == cursor_) anchor_ = -1;
    }
    if (over) Raise(EVENT_CLICK_LEFT + (button - 1), cursor_);
}

// ---------------- drawing ----------------

void TextBox::KeepCursorVisible(float cursorX, float visibleWidth, float textWidth) {
    if (cursorX - scroll_ > visibleWidth) scroll_ = cursorX - visibleWidth;
    if (cursorX < scroll_) scroll_ = cursorX;
    // No empty room on the right while text is scrolled out on the left.
    if (textWidth - scroll_ < visibleWidth) scroll_ = std::max(0.0f, textWidth - visibleWidth);
}

const std::vector<float>& TextBox::Edges(const TextMeasure& measure) {
    const std::uint64_t fontId = measure.Font().Id();
    const float unit = measure.PixelsPerUnitX();
    if (!edgesMeasured_ || edgesRevision_ != textRevision_ || edgesFontId_ != fontId || edgesUnit_ != unit) {
        edges_ = CharacterEdges(text_, measure);
        edgesMeasured_ = true;
        edgesRevision_ = textRevision_;
        edgesFontId_ = fontId;
        edgesUnit_ = unit;
    }
    return edges_;
}

void TextBox::Draw(Painter& painter) {
    const Skin& skin = painter.GetSkin();
    const gfx::Rect b = Bounds();
    painter.DrawPart(skin.textBox, b, GadgetColor());
    const gfx::Rect area = TextArea();
    if (area.w <= 0 || area.h <= 0) return;

    const TextMeasure measure = painter.Measure();
    const std::vector<float>& edges = Edges(measure);
    const bool focused = HasFocus();
    // One unit is kept free on the right for the cursor line behind the last character.
    if (focused) KeepCursorVisible(edges[static_cast<size_t>(cursor_)], static_cast<float>(area.w - 1), edges.back());
    else scroll_ = 0;  // a box at rest shows the start of its text

    const int textHeight = measure.Height();
    const float top = static_cast<float>(area.y) + std::floor((area.h - textHeight) / 2.0f);
    const float originX = static_cast<float>(area.x) - scroll_;
    const int border = skin.textBox.border;
    painter.PushClip({b.x + border, b.y + border, b.w - 2 * border, b.h - 2 * border});

    if (focused && HasSelection()) {
        const float x0 = originX + edges[static_cast<size_t>(SelectionStart())];
        const float x1 = originX + edges[static_cast<size_t>(SelectionEnd())];
        painter.Fill({static_cast<int>(std::floor(x0)), static_cast<int>(top), static_cast<int>(std::ceil(x1 - x0)), textHeight},
                     kSelectionColor, kSelectionAlpha);
    }

    // Only the characters in view are drawn (with one spare on each side for glyphs that reach
    // past their advance), so a very long text costs no more to draw than a short one.
    const auto firstVisible = std::upper_bound(edges.begin(), edges.end(), scroll_);
    size_t first = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (firstVisible - edges.begin()) - 2));
    const auto pastVisible = std::lower_bound(edges.begin(), edges.end(), scroll_ + static_cast<float>(area.w));
    size_t last = std::min(text_.size(), static_cast<size_t>(pastVisible - edges.begin()) + 1);
    if (first < last)
        painter.Text(plat::utf8::Encode(text_.substr(first, last - first)), originX + edges[first], top, TextColor());

    if (focused) {
        const float x = std::round(originX + edges[static_cast<size_t>(cursor_)]);
        painter.Fill({static_cast<int>(x), static_cast<int>(top), 1, textHeight}, TextColor());
    }
    painter.PopClip();
}

void TextBox::WriteState(StateKey& key) const {
    Gadget::WriteState(key);
    // The measured character edges are left out: they follow from the text and the font.
    key.Add(text_);
    key.Add(cursor_);
    key.Add(anchor_);
    key.Add(scroll_);
    key.Add(textAtFocus_);
    key.Add(selecting_);
}

}  // namespace kit
