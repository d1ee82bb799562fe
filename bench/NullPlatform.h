#pragma once
// A platform that does nothing, for timing the application's own work: a canvas that draws
// nothing (it only counts the drawing calls it is handed), the tests' scripted input, the real
// monotonic clock, and services that swallow what they get.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "platform/Input.h"
#include "gfx/Platform.h"
#include "platform/Services.h"
#include "support/Fakes.h"

namespace bench {

class NullCanvas : public gfx::Canvas {
public:
    NullCanvas() : gfx::Canvas(1000, 500) {}
    void Cls() override { ++calls; }
    void DrawLine(float, float, float, float, bool) override { ++calls; }
    void DrawRect(float, float, float, float) override { ++calls; }
    void DrawText(const std::string&, float, float) override { ++calls; }
    void DrawImageRect(const gfx::Image&, gfx::Rect, float, float, float, float) override { ++calls; }
    gfx::Image GrabPixmap(int x, int y, int w, int h) override;
    // Presents nothing and never waits: frames run back to back.
    void Flip(int) override { ++calls; }

    // Every drawing call counts one, whatever it draws.
    long long calls = 0;
};

class MonotonicClock : public plat::Clock {
public:
    std::uint32_t Millisecs() override;
    void Delay(int ms) override;
};

class SilentOutput : public plat::Output {
public:
    void Line(const std::string&) override {}
};

class NoDialogs : public plat::Dialogs {
public:
    std::string RequestFile(const std::string&, const std::string&, bool, const std::string&) override { return ""; }
    void Notify(const std::string&, bool) override {}
};

class NoClipboards : public plat::ClipboardFactory {
public:
    std::unique_ptr<plat::Clipboard> Create() override { return nullptr; }
};

// Everything but the canvas, so that the same services serve the null canvas and the real one
// (which comes with the window's own input).
struct QuietServices {
    // Nothing happens unless a benchmark scripts it: no keys, no buttons, no wheel, no close.
    fake::ScriptedInput input;
    MonotonicClock clock;
    SilentOutput out;
    NoDialogs dialogs;
    NoClipboards clipboards;
    plat::Platform With(gfx::Canvas& canvas, plat::Input* realInput = nullptr) {
        plat::Input& in = realInput ? *realInput : input;
        return plat::Platform{canvas, in, clock, out, dialogs, clipboards, {"curvemill-bench"}};
    }
};

}  // namespace bench
