// The one-line text box: editing with keys and the mouse, the events it raises, and drawing
// with a scroll that keeps the cursor in view.
#include "kit/TextBox.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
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

// Makes `text` valid UTF-8 (each byte that forms no character becomes U+FFFD) and counts its
// characters; a text that is valid already, as nearly every one is, is neither copied nor moved.
int MakeValid(std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = plat::utf8::Next(text, i, code);
        if (!length) {
            text = plat::utf8::Repaired(text);
            return MakeValid(text);
        }
        i += length;
    }
    return count;
}

// The character at byte `at` of valid UTF-8, and the byte after it.
char32_t CharacterAt(const std::string& text, std::size_t& at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    char32_t code = 0;
    at += plat::utf8::Next(text, at, code);
    return code;
}

std::atomic<std::uint64_t> lastTextStamp{0};

// The longest text a frame's state holds whole (see WriteState).
constexpr std::size_t kWrittenWhole = 4096;

std::uint64_t NewTextStamp() { return ++lastTextStamp; }

}  // namespace

TextBox* TextBox::Create(int x, int y, int w, int h, const std::string& name, const std::string& text) {
    Context& kit = Current();
    const int fits = kit.Measure().Height() + 2 * kit.GetSkin().textBox.border;
    return kit.Adopt(std::make_unique<TextBox>(x, y, w, std::max(h, fits), name, text));
}

TextBox::TextBox(int x, int y, int w, int h, std::string name, std::string text)
    : Gadget(x, y, w, h, std::move(name)), text_(std::move(text)), textStamp_(NewTextStamp()) {
    length_ = MakeValid(text_);
}

// ---------------- text, cursor and selection ----------------

void TextBox::SetText(std::string text) {
    const int length = MakeValid(text);
    // The panel sets the text again after every key; the same text is no change.
    if (text != text_) {
        BeforeChange();
        length_ = length;
        text_ = std::move(text);
        TextChanged();
    }
    cursor_ = std::min(cursor_, length_);
    if (anchor_ >= 0) anchor_ = std::min(anchor_, length_);
}

void TextBox::BeforeChange() {
    if (focused_ && !keptTextAtFocus_) {
        textAtFocus_ = text_;
        keptTextAtFocus_ = true;
    }
}

void TextBox::TextChanged() { textStamp_ = NewTextStamp(); }

void TextBox::MarkByteOffsets() const {
    if (byteMarksStamp_ == textStamp_) return;
    byteMarks_.clear();
    byteMarks_.reserve(static_cast<std::size_t>(length_ / kStride + 1));
    std::size_t at = 0;
    for (int i = 0; i <= length_; ++i) {
        if (i % kStride == 0) byteMarks_.push_back(at);
        if (i < length_) CharacterAt(text_, at);
    }
    byteMarks_.shrink_to_fit();
    byteMarksStamp_ = textStamp_;
}

std::size_t TextBox::ByteAt(int index) const {
    index = std::clamp(index, 0, length_);
    MarkByteOffsets();
    std::size_t at = byteMarks_[static_cast<std::size_t>(index / kStride)];
    for (int i = index - index % kStride; i < index; ++i) CharacterAt(text_, at);
    return at;
}

void TextBox::SetCursorPosition(int index) {
    cursor_ = std::clamp(index, 0, length_);
    anchor_ = -1;
}

int TextBox::SelectionStart() const { return HasSelection() ? std::min(anchor_, cursor_) : cursor_; }
int TextBox::SelectionEnd() const { return HasSelection() ? std::max(anchor_, cursor_) : cursor_; }

std::string TextBox::GetSelection() const {
    if (!HasSelection()) return {};
    const std::size_t from = ByteAt(SelectionStart());
    return text_.substr(from, ByteAt(SelectionEnd()) - from);
}

void TextBox::InsertText(std::string text) {
    const int count = MakeValid(text);
    Insert(std::move(text), count);
}

void TextBox::DeleteSelection() {
    if (HasSelection()) {
        const int start = SelectionStart(), end = SelectionEnd();
        const std::size_t from = ByteAt(start), to = ByteAt(end);
        BeforeChange();
        text_.erase(from, to - from);
        length_ -= end - start;
        TextChanged();
        cursor_ = start;
    }
    anchor_ = -1;
}

void TextBox::Insert(std::string chars, int count) {
    // Whatever may run out of memory (the offsets, the text kept at focus, room for the new text)
    // comes before the first change, and replacing is all or nothing: a pasted text too large for
    // the memory left leaves the box, its selection and its cursor as they were.
    const int start = SelectionStart(), end = SelectionEnd();
    const std::size_t from = ByteAt(start), to = ByteAt(end);
    BeforeChange();
    if (from == 0 && to == text_.size()) text_ = std::move(chars);
    else text_.replace(from, to - from, chars);
    length_ += count - (end - start);
    TextChanged();
    cursor_ = start + count;
    anchor_ = -1;
}

void TextBox::MoveCursor(int to, bool extend) {
    if (extend) {
        if (anchor_ < 0) anchor_ = cursor_;
    } else {
        anchor_ = -1;
    }
    cursor_ = std::clamp(to, 0, length_);
}

// ---------------- keyboard ----------------

void TextBox::OnKey(const KeyEvent& key) {
    if (key.mods.alt) return;
    if (key.mods.control) {
        HandleControlChord(key);
        return;
    }
    if (key.kind == KeyEvent::Char) {
        std::string chars;
        plat::utf8::Append(chars, key.ch);
        Insert(std::move(chars), 1);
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
                const std::size_t from = ByteAt(cursor_ - 1);
                BeforeChange();
                text_.erase(from, ByteAt(cursor_) - from);
                --length_;
                TextChanged();
                --cursor_;
                anchor_ = -1;
            }
            return;
        case Delete:
            if (HasSelection()) {
                DeleteSelection();
            } else if (cursor_ < length_) {
                const std::size_t from = ByteAt(cursor_);
                BeforeChange();
                text_.erase(from, ByteAt(cursor_ + 1) - from);
                --length_;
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
        case End: MoveCursor(length_, shift); return;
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

void TextBox::OnGainFocus() {
    focused_ = true;
    keptTextAtFocus_ = false;
    std::string().swap(textAtFocus_);
    stampAtFocus_ = textStamp_;
}

void TextBox::OnLostFocus() {
    selecting_ = false;
    anchor_ = -1;
    const bool changed = keptTextAtFocus_ && text_ != textAtFocus_;
    focused_ = false;
    keptTextAtFocus_ = false;
    std::string().swap(textAtFocus_);
    if (changed) Raise(EVENT_CHANGE, 0);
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
    std::size_t at = 0;
    for (int i = 0; i < length_; ++i) {
        const float advance = measure.Advance(CharacterAt(text_, at));
        if (local < x + advance / 2) return i;
        x += advance;
    }
    return length_;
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

void TextBox::MeasureMarks(const TextMeasure& measure) {
    const std::uint64_t fontId = measure.Font().Id();
    const float unit = measure.PixelsPerUnitX();
    if (edgesMeasured_ && edgesStamp_ == textStamp_ && edgesFontId_ == fontId && edgesUnit_ == unit) return;
    // The edges are summed one character after another, so that an edge found later by walking
    // from its mark is the very number a sum from the start gives.
    edgeMarks_.clear();
    edgeMarks_.reserve(static_cast<std::size_t>(length_ / kStride + 1));
    float x = 0;
    std::size_t at = 0;
    for (int i = 0; i <= length_; ++i) {
        if (i % kStride == 0) edgeMarks_.push_back(x);
        if (i < length_) x += measure.Advance(CharacterAt(text_, at));
    }
    edgeMarks_.shrink_to_fit();
    textWidth_ = x;
    edgesMeasured_ = true;
    edgesStamp_ = textStamp_;
    edgesFontId_ = fontId;
    edgesUnit_ = unit;
}

float TextBox::EdgeAt(int index, const TextMeasure& measure) const {
    const int mark = index / kStride;
    float x = edgeMarks_[static_cast<std::size_t>(mark)];
    std::size_t at = ByteAt(mark * kStride);
    for (int i = mark * kStride; i < index; ++i) x += measure.Advance(CharacterAt(text_, at));
    return x;
}

int TextBox::FirstEdgePast(float x, bool orAt, const TextMeasure& measure) const {
    auto past = [&](float edge) { return orAt ? edge >= x : edge > x; };
    // The edges never decrease: start from the last mark that is not past `x`.
    const auto firstPastMark = std::partition_point(edgeMarks_.begin(), edgeMarks_.end(), [&](float e) { return !past(e); });
    if (firstPastMark == edgeMarks_.begin()) return 0;
    const int from = static_cast<int>(firstPastMark - edgeMarks_.begin() - 1) * kStride;
    float edge = edgeMarks_[static_cast<std::size_t>(from / kStride)];
    std::size_t at = ByteAt(from);
    for (int i = from; i < length_; ++i) {
        edge += measure.Advance(CharacterAt(text_, at));
        if (past(edge)) return i + 1;
    }
    return length_ + 1;
}

void TextBox::Draw(Painter& painter) {
    const Skin& skin = painter.GetSkin();
    const gfx::Rect b = Bounds();
    painter.DrawPart(skin.textBox, b, GadgetColor());
    const gfx::Rect area = TextArea();
    if (area.w <= 0 || area.h <= 0) return;

    const TextMeasure measure = painter.Measure();
    MeasureMarks(measure);
    const bool focused = HasFocus();
    const float cursorEdge = EdgeAt(cursor_, measure);
    // One unit is kept free on the right for the cursor line behind the last character.
    if (focused) KeepCursorVisible(cursorEdge, static_cast<float>(area.w - 1), textWidth_);
    else scroll_ = 0;  // a box at rest shows the start of its text

    const int textHeight = measure.Height();
    const float top = static_cast<float>(area.y) + std::floor((area.h - textHeight) / 2.0f);
    const float originX = static_cast<float>(area.x) - scroll_;
    const int border = skin.textBox.border;
    painter.PushClip({b.x + border, b.y + border, b.w - 2 * border, b.h - 2 * border});

    if (focused && HasSelection()) {
        const float x0 = originX + EdgeAt(SelectionStart(), measure);
        const float x1 = originX + EdgeAt(SelectionEnd(), measure);
        painter.Fill({static_cast<int>(std::floor(x0)), static_cast<int>(top), static_cast<int>(std::ceil(x1 - x0)), textHeight},
                     kSelectionColor, kSelectionAlpha);
    }

    // Only the characters in view are drawn (with one spare on each side for glyphs that reach
    // past their advance), so a very long text costs no more to draw than a short one.
    const int first = std::max(0, FirstEdgePast(scroll_, false, measure) - 2);
    const int last = std::min(length_, FirstEdgePast(scroll_ + static_cast<float>(area.w), true, measure) + 1);
    if (first < last) {
        const std::size_t from = ByteAt(first);
        painter.Text(text_.substr(from, ByteAt(last) - from), originX + EdgeAt(first, measure), top, TextColor());
    }

    if (focused) {
        const float x = std::round(originX + cursorEdge);
        painter.Fill({static_cast<int>(x), static_cast<int>(top), 1, textHeight}, TextColor());
    }
    painter.PopClip();
}

void TextBox::WriteState(StateKey& key) const {
    Gadget::WriteState(key);
    // A short text is written whole, so that a text set to something else and back within a
    // frame (the error line is cleared and written again in every frame) is no change. A long
    // one is written by its stamp, which no other content of any box ever carries: copying it
    // would cost its length in every frame, several times over. The measured marks are left
    // out: they follow from the text and the font.
    const bool whole = text_.size() <= kWrittenWhole;
    key.Add(whole);
    if (whole) key.Add(text_);
    else key.Add(textStamp_);
    key.Add(cursor_);
    key.Add(anchor_);
    key.Add(scroll_);
    key.Add(stampAtFocus_);
    key.Add(selecting_);
}

}  // namespace kit
