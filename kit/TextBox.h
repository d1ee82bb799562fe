#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/Gadget.h"

namespace kit {

// One line of editable text with a cursor and a selection. Indices count characters.
class TextBox : public Gadget {
public:
    // The box may come out taller than asked, so that the default font fits inside its border.
    static TextBox* Create(int x, int y, int w, int h, const std::string& name, const std::string& text);
    TextBox(int x, int y, int w, int h, std::string name, std::string text);

    // The text as UTF-8; bytes that formed no character were replaced by U+FFFD when they came.
    const std::string& GetText() const { return text_; }
    // Replaces the text; raises no event; keeps the cursor and the selection start, each limited
    // to the new length. Taken by value so that a caller done with a long text can move it in.
    void SetText(std::string text);
    int GetCursorPosition() const { return cursor_; }
    void SetCursorPosition(int index);  // limited to the text length; clears the selection
    std::string GetSelection() const;   // empty when nothing is selected
    // Deletes the selection, inserts the text at the cursor and puts the cursor behind it;
    // raises no event.
    void InsertText(std::string text);
    // The selection as [start, end), or start == end when there is none.
    int SelectionStart() const;
    int SelectionEnd() const;

    void Draw(Painter& painter) override;
    void WriteState(StateKey& key) const override;
    void OnMouseDown(int button, int mx, int my) override;
    void OnMouseUp(int button, int mx, int my, bool over) override;
    void OnMouseDrag(int mx, int my) override;
    void OnKey(const KeyEvent& key) override;
    void OnGainFocus() override;
    void OnLostFocus() override;

private:
    bool HasSelection() const { return anchor_ >= 0 && anchor_ != cursor_; }
    void DeleteSelection();
    // `chars` must be valid UTF-8 holding `count` characters.
    void Insert(std::string chars, int count);
    // Moves the cursor; with `extend` the selection grows from where it stood.
    void MoveCursor(int to, bool extend);
    void ApplyEditKey(const KeyEvent& key);
    void HandleControlChord(const KeyEvent& key);
    gfx::Rect TextArea() const;
    // The character boundary nearest to a kit x coordinate, with the scroll of the last draw.
    int IndexAt(int mx) const;
    void KeepCursorVisible(float cursorX, float visibleWidth, float textWidth);
    // The byte where character `index` starts (text_.size() for the length).
    std::size_t ByteAt(int index) const;
    // Where character `index` starts, in kit units from the start of the text.
    float EdgeAt(int index, const TextMeasure& measure) const;
    // The first character whose start lies past `x` (or at or past it, with `orAt`); the
    // length + 1 when there is none, as a search over every edge would give.
    int FirstEdgePast(float x, bool orAt, const TextMeasure& measure) const;
    // Brings the marks of every kStride-th character up to date with the text and the font.
    void MeasureMarks(const TextMeasure& measure);
    void MarkByteOffsets() const;
    // Every change of text_ goes through here: the text at focus is kept before the first one.
    void BeforeChange();
    void TextChanged();

    // The text is kept as UTF-8, one to four bytes a character, rather than four: a pasted text
    // can be tens of megabytes. Finding a character by its index walks from the nearest mark.
    static constexpr int kStride = 256;
    std::string text_;
    int length_ = 0;                  // characters in text_
    std::uint64_t textStamp_ = 0;     // unique to this content of this box, over the whole run
    mutable std::vector<std::size_t> byteMarks_;  // the byte of character k * kStride
    mutable std::uint64_t byteMarksStamp_ = 0;
    std::vector<float> edgeMarks_;    // the edge of character k * kStride
    float textWidth_ = 0;
    bool edgesMeasured_ = false;
    std::uint64_t edgesStamp_ = 0, edgesFontId_ = 0;
    float edgesUnit_ = 0;
    int cursor_ = 0;
    int anchor_ = -1;       // where the selection started; -1 when there is none
    float scroll_ = 0;      // text scrolled out on the left, in kit units
    // Whether the text differs from what it was when the box took the focus is only asked when
    // it lets go; so the text at focus is copied only once an edit is about to change it.
    bool focused_ = false;
    bool keptTextAtFocus_ = false;
    std::string textAtFocus_;
    std::uint64_t stampAtFocus_ = 0;
    bool selecting_ = false;
};

}  // namespace kit
