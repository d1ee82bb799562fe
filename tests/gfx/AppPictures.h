#pragma once
// The whole application drawing through the drawing engine, with scripted input and the fake
// clock: by default through the software executor, its frames as the window would show them with
// no display; or through any executor of a 1000 by 500 picture.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "gfx/RetainedCanvas.h"
#include "gfx/SoftwareExecutor.h"
#include "platform/Keys.h"
#include "support/Fakes.h"

struct AppPictures {
    explicit AppPictures(bool keepsPicture = true)
        : software(std::make_unique<gfx::SoftwareExecutor>(1000, 500, keepsPicture)),
          canvas(*software),
          platform{canvas, rig.input, rig.clock, rig.out, rig.dialogs, rig.clipboards, {"/opt/curvemill/curvemill"}},
          app(std::make_unique<app::App>(platform)) {
        Start();
    }
    explicit AppPictures(gfx::Executor& executor)
        : canvas(executor),
          platform{canvas, rig.input, rig.clock, rig.out, rig.dialogs, rig.clipboards, {"/opt/curvemill/curvemill"}},
          app(std::make_unique<app::App>(platform)) {
        Start();
    }
    // What the software executor's window shows.
    const gfx::Image& Shown() const { return software->Shown(); }

    // One frame, 1/60 s after the last.
    void Frame() {
        rig.clock.Advance(16);
        app->Frame();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }
    // A click at a window position, seen by the next frame and released by the one after.
    void Click(int x, int y) {
        rig.input.MoveTo(x, y);
        rig.input.ButtonDown(1);
        Frame();
        rig.input.ButtonUp(1);
        Frame();
        rig.input.MoveTo(-100, -100);
        Frame();
    }

    // A press of the left button at (x, y), moved through each of `path` a frame apart, released
    // at the last.
    void Drag(int x, int y, std::initializer_list<std::pair<int, int>> path) {
        rig.input.MoveTo(x, y);
        rig.input.ButtonDown(1);
        Frame();
        for (const auto& [px, py] : path) {
            rig.input.MoveTo(px, py);
            Frame();
        }
        rig.input.ButtonUp(1);
        Frame();
        rig.input.MoveTo(-100, -100);
        Frame();
    }

    // The views the picture tests compare, as bench/compare-pictures.sh shows them to two builds,
    // each reached from the one before: "default" (no slot on), "ten-slots" (each switched on by
    // its box), "bold" (slot 0 drawn bold as well), "zoomed" (three wheel turns in over the plot,
    // its grid's labels between pixels), "three-bold" (slots 1 and 2 bold too), "zoomed-dragged"
    // (two more turns in, and the plot dragged), "error" (a slot's text that does not parse,
    // committed), "typed-selection" (a text typed into another slot, its last three characters
    // selected) and "slider" (parameter b's slider dragged). Each ends with the pointer away from
    // the window, as the picture tests leave it: no read-out.
    static std::vector<std::string> Views() {
        return {"default", "ten-slots",      "bold",  "zoomed",          "three-bold",
                "zoomed-dragged", "error", "typed-selection", "slider"};
    }
    void Step(const std::string& view) {
        using namespace plat::vk;
        if (view == "default") Frames(3);
        if (view == "ten-slots")
            for (int slot = 0; slot < 10; ++slot) Click(546, 11 + 30 * slot);
        if (view == "bold") Click(976, 12);
        if (view == "zoomed" || view == "zoomed-dragged") {
            rig.input.MoveTo(250, 250);
            for (int turn = 0; turn < (view == "zoomed" ? 3 : 2); ++turn) {
                rig.input.Wheel(1);
                Frame();
            }
            rig.input.MoveTo(-100, -100);
        }
        if (view == "three-bold")
            for (int slot : {1, 2}) Click(976, 12 + 30 * slot);
        if (view == "zoomed-dragged") Drag(200, 200, {{230, 215}, {260, 230}});
        if (view == "error" || view == "typed-selection") {
            Click(700, view == "error" ? 104 : 134);
            rig.input.Tap(End);
            Frame();
            rig.input.Type(view == "error" ? ")(" : "+x*2");
            Frame();
        }
        if (view == "error") rig.input.Tap(Enter);
        if (view == "typed-selection") {
            rig.input.Press(Shift);
            for (int k = 0; k < 3; ++k) {
                rig.input.Tap(Left);
                Frame();
            }
            rig.input.Release(Shift);
        }
        if (view == "slider") Drag(537, 345, {{600, 345}, {640, 345}});
        Frames(2);
    }
    // A view from the start, through the views before it.
    void Reach(const std::string& view) {
        for (const std::string& v : Views()) {
            Step(v);
            if (v == view) return;
        }
    }

    std::unique_ptr<gfx::SoftwareExecutor> software;  // when drawing through it
    fake::Rig rig;
    gfx::RetainedCanvas canvas;
    plat::Platform platform;
    std::unique_ptr<app::App> app;

private:
    void Start() {
        // The pointer away from the window, as the picture tests leave it: no read-out.
        rig.input.MoveTo(-100, -100);
    }
};
