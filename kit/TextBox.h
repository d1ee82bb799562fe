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

    std::string GetText() const;
    // Replaces the text; raises no event; keeps the cursor and the selection start, each limited
    // to the new length.
    void SetText(const std::string& text);
    int GetCursorPosition() const { return cursor_; }
    void SetCursorPosition(int index);  // limited to the text length; clears the selection
    std::string GetSelection() const;   // empty when nothing is selected
    // Deletes the selection, inserts the text at the cursor and puts the cursor behind it;
    // raises no event.
    void InsertText(const std::string& text);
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
    void Insert(const std::u32string& chars);
    // Moves the cursor; with `extend` the selection grows from where it stood.
    void MoveCursor(int to, bool extend);
    void ApplyEditKey(const KeyEvent& key);
    void HandleControlChord(const KeyEvent& key);
    gfx::Rect TextArea() const;
    // The character boundary nearest to a kit x coordinate, with the scroll of the last draw.
    int IndexAt(int mx) const;
    void KeepCursorVisible(float cursorX, float visibleWidth, float textWidth);
    // Where each character starts (see CharacterEdges), measured again only after the text or
    // the font has changed: a long text would otherwise be measured through in every frame.
    const std::vector<float>& Edges(const TextMeasure& measure);
    void TextChanged() { ++textRevision_; }

    std::u32string text_;
    std::uint64_t textRevision_ = 0;  // grows with every change of text_
    std::vector<float> edges_;
    bool edgesMeasured_ = false;
    std::uint64_t edgesRevision_ = 0, edgesFontId_ = 0;
    float edgesUnit_ = 0;
    int cursor_ = 0;
    int anchor_ = -1;       // where the selection started; -1 when there is none
    float scroll_ = 0;      // text scrolled out on the left, in kit units
    std::u32string textAtFocus_;
    bool selecting_ = false;
};

}  // namespace kit
