// What makes the whole-frame fuzz targets fast must not change what they run: the program's
// files are read once for every application made, and the application the expressions target
// keeps for all its inputs gives no input anything left by the one before.
#include <gtest/gtest.h>

#include <memory>

#include "FuzzSupport.h"
#include "SharedResources.h"
#include "app/App.h"
#include "support/AppRig.h"

namespace {

struct FreshApp {
    fake::AppRig rig;
    app::App app{rig.platform};
};

// Hands slot 0 `text`, switched on, with every other slot off.
void OnlySlotZero(app::App& app, const std::string& text) {
    for (int i = 0; i < expr::kSlots; ++i) {
        app.Exprs.Expr[i] = i == 0 ? text : "";
        app.Exprs.Enable[i] = i == 0;
    }
}

TEST(SharedResources, ApplicationsAfterTheFirstReadNothingFromDisk) {
    auto first = std::make_unique<FreshApp>();
    const int reads = fuzz::ReadsFromDisk();
    // Both fonts, the skin and their folders: the fuzz targets run from the project folder.
    EXPECT_GE(reads, 3);
    ASSERT_TRUE(first->app.PanelFont && first->app.SmallFont) << "the program's fonts were not found";
    const int panelHeight = first->app.PanelFont->Height();
    const auto panelGlyphs = first->app.PanelFont->glyphs.size();
    const bool skinned = first->app.Kit.GetSkin().textBox.HasImage();
    first.reset();

    for (int k = 0; k < 3; ++k) {
        FreshApp next;
        EXPECT_EQ(fuzz::ReadsFromDisk(), reads);
        // The same fonts and skin as the first read gave, each application its own copy.
        ASSERT_TRUE(next.app.PanelFont && next.app.SmallFont);
        EXPECT_EQ(next.app.PanelFont->Height(), panelHeight);
        EXPECT_EQ(next.app.PanelFont->glyphs.size(), panelGlyphs);
        EXPECT_EQ(next.app.Kit.GetSkin().textBox.HasImage(), skinned);
    }
}

TEST(TracingApp, AParameterATextAssignedToIsZeroForTheNextInput) {
    fuzz::TracingApp& tracer = fuzz::TracingApp::ForNextInput();
    app::App& app = tracer.App();
    OnlySlotZero(app, "a=1");
    app.Exprs.EvalDraw();
    ASSERT_EQ(tGui::A, 1.0);
    tracer.PutBack();

    // With a at 0, as in a fresh application, the slot never calls itself; with a left at 1 it
    // would, and the error box would say so.
    fuzz::TracingApp::ForNextInput();
    OnlySlotZero(app, "a ? f0(x) : 0");
    app.Exprs.EvalDraw();
    EXPECT_EQ(app.Gui.txtError->GetText(), "");
    tracer.PutBack();
}

TEST(TracingAppDeathTest, AnInputThatLeavesTheWidgetKitChangedIsAFinding) {
    EXPECT_DEATH(
        {
            fuzz::TracingApp& tracer = fuzz::TracingApp::ForNextInput();
            tracer.App().Frame();
            tracer.PutBack();
            fuzz::TracingApp::ForNextInput();  // the state every later input must find
            tracer.App().Gui.txtExpr[3]->SetFocus();
            tracer.PutBack();
            fuzz::TracingApp::ForNextInput();
        },
        "did not come back");
}

}  // namespace
