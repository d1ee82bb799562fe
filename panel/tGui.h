#pragma once
// The control panel: the widgets on the right half of the window, the sampled mouse state, and
// the per-frame update that navigates the view, drives the parameters and handles the widgets.
#include <array>
#include <memory>
#include <string>

#include "kit/Widgets.h"
#include "platform/Services.h"

namespace app { class App; }

class tGui {
public:
    explicit tGui(app::App& app);  // builds the panel and fills the colour table

    void Update();
    void UpdateGUI();
    std::string CleanString(const std::string& text) const;
    std::string CleanNumber(const std::string& text) const;
    void Display_help();

    kit::Panel* Panel = nullptr;
    std::array<kit::CheckBox*, 10> chkEnable{};
    std::array<kit::TextBox*, 10> txtExpr{};
    std::array<kit::CheckBox*, 10> chkBold{};
    kit::TextBox* txtError = nullptr;
    std::array<kit::Slider*, 4> sldVar{};
    std::array<kit::TextBox*, 4> txtMin{};
    std::array<kit::TextBox*, 4> txtMax{};
    int mHit1 = 0;
    int mDown1 = 0;
    int PrevmDown1 = 0;
    int Dragging = 0;
    int Mx = 0, My = 0;
    int OMx = 0, OMy = 0;
    int CurPos = 0;

    // The parameters a..d, program-wide: every evaluator holds references to them.
    static double A, B, C, D;

private:
    void Navigate();
    void UpdateParameters();
    void HandleEvents();
    bool KeyCommands();
    void RefreshParameterRows();
    float ParameterValue(int j) const;

    app::App& app_;
    std::unique_ptr<plat::Clipboard> Clip;
};
