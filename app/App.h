#pragma once
// The application: start-up in its fixed order, the three application objects, and the frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr/tEval.h"
#include "kit/Context.h"
#include "panel/tGui.h"
#include "platform/GlyphFont.h"
#include "platform/Platform.h"
#include "plot/tGraph.h"

namespace app {

extern const char* const kTitle;  // "Curvemill  v0.3"

// Counts frames in one-second windows; each call counts one frame.
class FrameRateCounter {
public:
    int FrameRate(std::uint32_t clockMs);

private:
    std::int32_t frames_ = 0;
    std::int32_t shown_ = 0;
    std::int64_t deadline_ = 0;
};

class App {
public:
    explicit App(plat::Platform& platform);

    // Escape and the close request are checked first; then one whole frame runs and is
    // presented. Returns false, without running a frame, once the user has asked to quit.
    bool Frame();
    int Run();

    plat::Platform& P;
    std::vector<std::vector<int>> SlotColors;

private:
    // The start-up steps that come before the fonts: parameters, colour table, blending.
    struct Startup { explicit Startup(App& app); } startup_;

public:
    std::unique_ptr<plat::GlyphFont> SmallFont;
    std::unique_ptr<plat::GlyphFont> PanelFont;
    kit::Context Kit;
    tGui Gui;
    tGraph Graph;
    tEval Exprs;
    FrameRateCounter Rate;
};

}  // namespace app
