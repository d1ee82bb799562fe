#pragma once
// A whole application over the test doubles: frames run exactly as in the window, with the
// recording canvas, scripted input and the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
    // Gives `box` the text and the focus and selects characters [from, to) through the kit's own
    // keys, Shift+Right.
    void Select(kit::TextBox* box, const std::string& text, int from, int to) {
        box->SetText(text);
        box->SetFocus();
        box->SetCursorPosition(from);
        rig.input.Press(plat::vk::Shift);
        for (int k = from; k < to; ++k) rig.input.Tap(plat::vk::Right);
        Frame();
        rig.input.Release(plat::vk::Shift);
        Frame();
    }

    fake::AppRig rig;
    std::unique_ptr<app::App> app;
    tGui& gui() { return app->Gui; }
    tGraph& graph() { return app->Graph; }
    tEval& exprs() { return app->Exprs; }
};

// A drawing record as text: every call with its place, text, image and the state parts that show.
inline std::string RecordText(const std::vector<fake::DrawCall>& calls) {
    std::ostringstream out;
    for (const fake::DrawCall& c : calls) {
        const gfx::DrawState& s = c.state;
        out << c.op << ' ' << c.x1 << ' ' << c.y1 << ' ' << c.x2 << ' ' << c.y2 << ' ' << c.lastPixel << " '"
            << c.text << "' " << s.r << ',' << s.g << ',' << s.b << ' ' << s.alpha << ' '
            << s.lineWidth << ' ' << s.font << ' ' << s.clip.x << ',' << s.clip.y << ',' << s.clip.w << ','
            << s.clip.h << ' ' << c.image << ' ' << c.source.x << ',' << c.source.y << ',' << c.source.w << ','
            << c.source.h << '\n';
    }
    return out.str();
}
