#pragma once
// The widget kinds the control panel is built from. Each Create registers the new widget with
// the current kit context, which owns it.
#include <string>

#include "kit/Gadget.h"

namespace kit {

class Panel : public Gadget {
public:
    static Panel* Create(int x, int y, int w, int h, const std::string& name);
    void AddChild(Gadget* child);
    int Scrollbars = 0;  // 0: none (the only mode the program uses)
    int ClientX() const override;
    int ClientY() const override;
    bool TakesFocus() const override { return false; }
    void Draw(plat::Canvas& canvas) override;
    using Gadget::Gadget;
};

class Label : public Gadget {
public:
    static Label* Create(int x, int y, int w, int h, const std::string& name, const std::string& text);
    void SetText(const std::string& text) { text_ = text; }
    const std::string& GetText() const { return text_; }
    bool TakesFocus() const override { return false; }
    void Draw(plat::Canvas& canvas) override;
    Label(int x, int y, int w, int h, std::string name, std::string text);

private:
    std::string text_;
};

class CheckBox : public Gadget {
public:
    static CheckBox* Create(int x, int y, int w, int h, const std::string& name, const std::string& label);
    int GetValue() const { return value_; }
    void SetValue(int v) { value_ = v ? 1 : 0; }  // raises no event
    void Draw(plat::Canvas& canvas) override;
    void OnMouseDown(int button, int mx, int my) override;
    void OnMouseUp(int button, int mx, int my, bool over) override;
    CheckBox(int x, int y, int w, int h, std::string name, std::string label);

private:
    std::string label_;
    int value_ = 0;
    bool pressed_ = false;
};

class TextBox : public Gadget {
public:
    static TextBox* Create(int x, int y, int w, int h, const std::string& name, const std::string& text);
    std::string GetText() const;
    // Replaces the text; raises no event; keeps the cursor and the selection start, each limited
    // to the new length.
    void SetText(const std::string& text);
    int GetCursorPosition() const { return cursor_; }
    void SetCursorPosition(int index);  // limited to the text length; clears the selection
    std::string GetSelection() const;   // empty when nothing is selected
    // Deletes the selection, inserts the text at the cursor and puts the cursor behind it.
    void InsertText(const std::string& text);

    void Draw(plat::Canvas& canvas) override;
    void OnMouseDown(int button, int mx, int my) override;
    void OnMouseUp(int button, int mx, int my, bool over) override;
    void OnMouseDrag(int mx, int my) override;
    void OnKey(const plat::KeyStroke& stroke, plat::Input& input) override;
    void OnGainFocus() override;
    void OnLostFocus() override;
    TextBox(int x, int y, int w, int h, std::string name, std::string text);

private:
    int IndexAt(int mx) const;
    void DeleteSelection();
    bool HasSelection() const { return selStart_ >= 0 && selStart_ != cursor_; }

    std::u32string text_;
    int cursor_ = 0;
    int selStart_ = -1;    // the anchor of the selection; -1 when there is none
    int scroll_ = 0;       // pixels of text scrolled out on the left
    std::u32string textAtFocus_;
    bool selecting_ = false;
};

class Slider : public Gadget {
public:
    static Slider* Create(int x, int y, int length, const std::string& name, int vertical);
    void SetMin(int n);
    void SetMax(int n);
    void SetInterval(int n);
    int GetValue() const { return value_; }
    void SetValue(int v);  // limited to the range; raises no event

    void Draw(plat::Canvas& canvas) override;
    void OnMouseDown(int button, int mx, int my) override;
    void OnMouseUp(int button, int mx, int my, bool over) override;
    void OnMouseDrag(int mx, int my) override;
    void OnMouseHeld(int mx, int my, std::uint32_t now) override;
    void OnKey(const plat::KeyStroke& stroke, plat::Input& input) override;
    Slider(int x, int y, int length, int height, std::string name);

private:
    void Step(int direction);
    int ValueAt(int mx) const;
    int min_ = 0, max_ = 100, interval_ = 1, value_ = 0;
    bool draggingButton_ = false;
    std::uint32_t nextRepeat_ = 0;
};

}  // namespace kit
