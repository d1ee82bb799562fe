#pragma once
// The control panel: the widgets on the right half of the window, the sampled mouse state, and
// the per-frame update that navigates the view, drives the parameters and handles the widgets.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "expr/tEval.h"
#include "kit/Widgets.h"
#include "gfx/GlyphFont.h"
#include "gfx/Canvas.h"
#include "platform/Input.h"
#include "platform/Services.h"
#include "plot/tGraph.h"

class tGui {
public:
    // What the panel reaches of the platform: it draws, reads input, prints its lines, opens the
    // save and help dialogs and the clipboard, and opens the save dialog in the program's folder.
    struct Services {
        gfx::Canvas& canvas;
        plat::Input& input;
        plat::Output& out;
        plat::Dialogs& dialogs;
        plat::ClipboardFactory& clipboards;
        std::string programPath;  // as the program was started
    };

    // Fills `slotColors`, configures the widget kit with the two fonts and builds every widget.
    // The panel drives the view `graph` and the expression set `exprs`, which are made after it
    // (they read its widgets and its sampled pointer): it keeps references to them and touches
    // neither before its first Update.
    tGui(Services services, const gfx::GlyphFont* panelFont, const gfx::GlyphFont* tipFont,
         std::vector<std::vector<int>>& slotColors, tGraph& graph, tEval& exprs);

    void Update();
    void UpdateGUI();
    std::string CleanString(std::string text) const;
    std::string CleanNumber(const std::string& text) const;
    void Display_help();

    kit::Panel* Panel = nullptr;
    std::array<kit::CheckBox*, expr::kSlots> chkEnable{};
    std::array<kit::TextBox*, expr::kSlots> txtExpr{};
    std::array<kit::CheckBox*, expr::kSlots> chkBold{};
    kit::TextBox* txtError = nullptr;
    std::array<kit::Slider*, expr::kParameters> sldVar{};
    std::array<kit::TextBox*, expr::kParameters> txtMin{};
    std::array<kit::TextBox*, expr::kParameters> txtMax{};
    int mHit1 = 0;
    int mDown1 = 0;
    int PrevmDown1 = 0;
    int Dragging = 0;
    int Mx = 0, My = 0;
    int OMx = 0, OMy = 0;
    int CurPos = 0;

    // The parameters a..d, program-wide: every evaluator holds references to them.
    static double A, B, C, D;
    static std::array<double*, expr::kParameters> Parameters() { return {&A, &B, &C, &D}; }

private:
    void Navigate();
    void UpdateParameters();
    void HandleEvents();
    void KeyCommands();
    void RefreshParameterRows();
    float ParameterValue(int j) const;

    Services services_;
    tGraph& graph_;
    tEval& exprs_;
    std::unique_ptr<plat::Clipboard> Clip;
};
