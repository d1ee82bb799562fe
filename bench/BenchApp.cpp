/*
 * Builds a whole application for the benchmarks, over either the counting canvas or a canvas and
 * input given by the caller, with shared fake services and a clock whose processor time follows
 * TracingTime. The slot helpers write the same fields the panel's boxes and enable checkboxes
 * hold, so the next Frame sees the slot as if the user had set it. Frames are then run by calling
 * App::Frame directly, and the free helpers build sample abscissas and test texts.
 */
#include "bench/BenchApp.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "panel/TextRules.h"
#include "plot/ViewMapping.h"

#ifndef CURVEMILL_SOURCE_DIR
#define CURVEMILL_SOURCE_DIR "."
#endif

namespace bench {

// Looks for res/Skin2 in the working directory first, then in the source tree named at build time.
// When neither has it, only a warning is printed, and the process stays wherever a successful
// chdir left it.
void EnterResourceFolder() {
    if (access("res/Skin2", F_OK) == 0) return;
    if (chdir(CURVEMILL_SOURCE_DIR) != 0 || access("res/Skin2", F_OK) != 0)
        std::fprintf(stderr, "curvemill-bench: res/ not found; fonts and skin fall back to defaults\n");
}

// platform_ refers to *counting_ and clock_, so both must exist before it; the member order in the
// header gives that. The App is made in the body, once platform_ is complete.
BenchApp::BenchApp(TracingTime tracing)
    : counting_(std::make_unique<fake::CountingCanvas>()),
      clock_(tracing),
      platform_{*counting_,         services_.input,      clock_, services_.out, services_.dialogs,
                services_.clipboards, {"curvemill-bench"}} {
    app_ = std::make_unique<app::App>(platform_);
}

BenchApp::BenchApp(gfx::Canvas& canvas, plat::Input& input)
    : clock_(TracingTime::Unmeasured),
      platform_{canvas, input, clock_, services_.out, services_.dialogs, services_.clipboards, {"curvemill-bench"}} {
    app_ = std::make_unique<app::App>(platform_);
}

void BenchApp::SwitchOn(int slot) {
    tEval& exprs = app_->Exprs;
    exprs.Enable[slot] = 1;
    // The slot gets the box's text lower-cased, while the box keeps it as typed.
    exprs.Expr[slot] = textrules::LowerCase(app_->Gui.txtExpr[slot]->GetText());
    app_->Gui.chkEnable[slot]->SetValue(1);
}

void BenchApp::SwitchOnDefaultSlots() {
    for (int i = 0; i < expr::kSlots; ++i) SwitchOn(i);
}

void BenchApp::Commit(int slot, const std::string& text) {
    app_->Gui.txtExpr[slot]->SetText(text);
    app_->Exprs.Expr[slot] = textrules::LowerCase(text);
}

void BenchApp::Frames(int n) {
    // Frame's false return (Escape or close) is ignored, so exactly n frames are run.
    for (int k = 0; k < n; ++k) app_->Frame();
}

void BenchApp::PointerOverPlot() {
    services_.input.MoveTo(200, 300);
}

double SampleAbscissa(const tGraph& graph, float px) {
    return static_cast<double>(plot::TraceMapping(graph).Abscissa(px));
}

std::string ChainText(int slot) {
    if (slot == 0) return "x";
    return "f" + std::to_string(slot - 1) + "(x)+1";
}

std::string RepeatedSum(std::size_t length) {
    std::string text;
    text.reserve(length);
    while (text.size() + 2 <= length) text += text.empty() ? "x" : "+x";
    if (text.empty()) text = "x";
    while (text.size() < length) text += ' ';
    return text;
}

}  // namespace bench
