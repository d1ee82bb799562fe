#pragma once
// The application: start-up in its fixed order, the three application objects, and the frame.
// This is the only place that knows all three records; each is handed what it uses when it is
// made.
#include <memory>
#include <vector>

#include "app/FrameRateCounter.h"
#include "expr/tEval.h"
#include "kit/Context.h"
#include "panel/tGui.h"
#include "gfx/GlyphFont.h"
#include "gfx/Platform.h"
#include "plot/tGraph.h"

namespace app {

extern const char* const kTitle;  // "Curvemill  v0.3"

class App {
public:
    explicit App(plat::Platform& platform);

    // Escape and the close request are checked first; then one whole frame runs and is
    // presented. Returns false, without running a frame, once the user has asked to quit.
    bool Frame();
    int Run();

private:
    plat::Platform& platform_;

public:
    std::vector<std::vector<int>> SlotColors;

private:
    // The start-up steps that come before the fonts: parameters, colour table, blending.
    struct Startup { explicit Startup(App& app); } startup_;

public:
    // Member order is start-up order.
    std::unique_ptr<gfx::GlyphFont> SmallFont;
    std::unique_ptr<gfx::GlyphFont> PanelFont;
    kit::Context Kit;
    tGui Gui;
    tGraph Graph;
    tEval Exprs;
    FrameRateCounter Rate;
};

}  // namespace app
