#pragma once
// What the fuzz targets over the whole application share: the checks every frame must pass.
#include "ByteStream.h"

namespace app { class App; }
namespace fake { struct Rig; }

namespace fuzz {

// The state every frame must leave behind, checked after each App::Frame:
// - drawing state white, alpha 1, line width 1;
// - Scale positive (or infinite), never NaN; both offsets finite;
// - on/off and bold flags 0 or 1, the kept cursor position not negative;
// - the error box empty, or "f" + a slot digit + ": " + a message (the slot may have been
//   switched off by the panel update that ran after the tracing), unless the user typed into the
//   box during this frame.
void CheckFrame(const app::App& app, const fake::Rig& rig);

}  // namespace fuzz
