#pragma once
// What every frame of the application must leave behind, checked after each App::Frame by the
// wild-input test and by the fuzz targets alike:
// - the drawing state white, alpha 1, line width 1;
// - Scale positive (or infinite), never NaN; both offsets finite;
// - on/off and bold flags 0 or 1, the kept cursor position not negative;
// - the error box empty, or "f" + a slot digit + ": " + a message (the slot may have been
//   switched off by the panel update that ran after the tracing), unless the user typed into the
//   box during this frame.
//
// StillPictureCheck holds the frames the application finds still against drawing: a frame it
// would not run must, run all the same, draw exactly what the last frame shown drew. So whatever
// a frame is made from and the comparison of states leaves out shows up as a still frame whose
// picture differs.
#include <cstdint>
#include <string>

namespace app { class App; }
namespace gfx { class Canvas; }

namespace fake {

struct Rig;

// The first broken rule, said in words; empty when the frame kept them all. `canvas` is the one
// the application draws on.
std::string FrameFault(const app::App& app, const gfx::Canvas& canvas);
std::string FrameFault(const app::App& app, const Rig& rig);

// For an application that verifies its still frames (App::SetVerifyStillFrames), called after
// each of its frames with the canvas holding that frame's record alone.
class StillPictureCheck {
public:
    // What went wrong, in words; empty when the frame was not still or drew the picture shown.
    std::string After(const app::App& app, Rig& rig);

private:
    // The fingerprint of the last frame shown, when it took no input: only such a frame can come
    // right before a still one, so only such frames are fingerprinted.
    bool known_ = false;
    std::uint64_t shown_ = 0;
};

}  // namespace fake
