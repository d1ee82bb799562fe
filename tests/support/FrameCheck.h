#pragma once
// What every frame of the application must leave behind, checked after each App::Frame by the
// wild-input test and by the fuzz targets alike:
// - the drawing state white, alpha 1, line width 1;
// - Scale positive (or infinite), never NaN; both offsets finite;
// - on/off and bold flags 0 or 1, the kept cursor position not negative;
// - the error box empty, or "f" + a slot digit + ": " + a message (the slot may have been
//   switched off by the panel update that ran after the tracing), unless the user typed into the
//   box during this frame.
#include <string>

namespace app { class App; }
namespace gfx { class Canvas; }

namespace fake {

struct Rig;

// The first broken rule, said in words; empty when the frame kept them all. `canvas` is the one
// the application draws on.
std::string FrameFault(const app::App& app, const gfx::Canvas& canvas);
std::string FrameFault(const app::App& app, const Rig& rig);

}  // namespace fake
