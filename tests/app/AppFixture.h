#pragma once
// A whole application over the test doubles: frames run exactly as in the window, with the
// recording canvas, scripted input and the fake clock.
#include <gtest/gtest.h>

#include <memory>

#include "app/App.h"
#include "kit/Context.h"
#include "platform/Keys.h"
#include "support/AppRig.h"

class AppTest : public ::testing::Test {
protected:
    AppTest() : app(std::make_unique<app::App>(rig.platform)) {}

    // Runs one frame, starting with a fresh drawing record; false when the program quits.
    bool Frame() {
        rig.canvas.Clear();
        return app->Frame();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }

    fake::AppRig rig;
    std::unique_ptr<app::App> app;
    tGui& gui() { return app->Gui; }
    tGraph& graph() { return app->Graph; }
    tEval& exprs() { return app->Exprs; }
};
