#pragma once
// The whole application drawing through the drawing engine, with scripted input and the fake
// clock: by default through the software executor, its frames as the window would show them with
// no display; or through any executor of a 1000 by 500 picture.
#include <memory>
#include <string>

#include "app/App.h"
#include "gfx/RetainedCanvas.h"
#include "gfx/SoftwareExecutor.h"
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

    // The views the picture tests compare: "default" (no slot on), "ten-slots" (each switched on
    // by its box), "bold" (slot 0 drawn bold as well), reached in that order.
    void Reach(const std::string& view) {
        if (view == "default") Frames(3);
        if (view == "ten-slots" || view == "bold")
            for (int slot = 0; slot < 10; ++slot) Click(546, 11 + 30 * slot);
        if (view == "bold") Click(976, 12);
        Frames(2);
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
