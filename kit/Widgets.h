#pragma once
// The widget kinds the control panel is built from. Each Create registers the new widget with
// the current kit context, which owns it.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/Gadget.h"

namespace kit {

// A container drawn with the skin's panel image; its children sit inside its border.
class Panel : public Gadget {
public:
    static Panel* Create(int x, int y, int w, int h, const std::string& name);
    Panel(int x, int y, int w, int h, std::string name);
    void AddChild(Gadget* child);
    // The kit draws no scroll bars: children outside the client area are clipped. The field
    // keeps the mode the program asks for (0: none).
    int Scrollbars = 0;
    int ClientX() const override;
    int ClientY() const override;
    bool TakesFocus() const override { return false; }
    void Draw(Painter& painter) override;
};

// One line of text; with a background in its gadget colour unless transparent.
class Label : public Gadget {
public:
    static Label* Create(int x, int y, int w, int h, const std::string& name, const std::string& text);
    Label(int x, int y, int w, int h, std::string name, std::string text);
    void SetText(const std::string& text) { text_ = text; }
    const std::string& GetText() const { return text_; }
    bool TakesFocus() const override { return false; }
    void Draw(Painter& painter) override;

private:
    std::string text_;
};

// A box, ticked or not, followed by an optional label. A left press anywhere on it takes the
// focus; the release over it toggles it and raises a change with the new value.
class CheckBox : public Gadget {
public:
    static CheckBox* Create(int x, int y, int w, int h, const std::string& name, const std::string& label);
    CheckBox(int x, int y, int w, int h, std::string name, std::string label);
    int GetValue() const { return value_; }
    void SetValue(int v) { value_ = v ? 1 : 0; }  // raises no event
    const std::string& GetLabel() const { return label_; }
    void Draw(Painter& painter) override;
    void OnMouseDown(int button, int mx, int my) override;
    void OnMouseUp(int button, int mx, int my, bool over) override;

private:
    std::string label_;
    int value_ = 0;
    bool pressed_ = false;
};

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
    plat::Rect TextArea() const;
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

// A bar with a button holding an integer value from a minimum to a maximum in steps of an
// interval. Dragging the button puts it on the nearest step; a press on the bar beside it steps
// toward the pointer, again and again while held; Left and Right step while it has the focus
// (Up and Down for a vertical slider). Every change of value raises a change event.
class Slider : public Gadget {
public:
    // The thickness comes from the skin; `vertical` non-zero makes it run top (minimum) to bottom.
    static Slider* Create(int x, int y, int length, const std::string& name, int vertical);
    Slider(int x, int y, int length, int thickness, std::string name, bool vertical);
    void SetMin(int n);
    void SetMax(int n);
    void SetInterval(int n);
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    int GetInterval() const { return interval_; }
    int GetValue() const { return value_; }
    void SetValue(int v);  // put on the nearest step of the range; raises no event
    bool IsVertical() const { return vertical_; }

    void Draw(Painter& painter) override;
    void OnMouseDown(int button, int mx, int my) override;
    void OnMouseUp(int button, int mx, int my, bool over) override;
    void OnMouseDrag(int mx, int my) override;
    void OnMouseHeld(int mx, int my, std::uint32_t now) override;
    void OnKey(const KeyEvent& key) override;

    // How long a press on the bar waits before it repeats, and then between repeats.
    static constexpr std::uint32_t kRepeatDelayMs = 300;
    static constexpr std::uint32_t kRepeatIntervalMs = 50;

private:
    int Length() const;
    int ButtonLength() const;
    int Travel() const;                    // how far the button's leading edge can move
    int ButtonOffset() const;              // the leading edge, from the slider's start
    int Along(int mx, int my) const;       // a point's distance from the slider's start
    int Snap(long long value) const;       // the nearest step inside the range
    int ValueAtOffset(double offset) const;
    void ChangeTo(int value);              // sets and raises a change when it differs
    void Step(int direction);
    // -1 / +1 while the pointer is before / after the button, 0 on it.
    int SideOfButton(int along) const;

    int min_ = 0, max_ = 100, interval_ = 1, value_ = 0;
    bool vertical_ = false;
    bool dragging_ = false;
    int grabOffset_ = 0;
    int repeatDirection_ = 0;
    std::uint32_t nextRepeat_ = 0;
};

}  // namespace kit
