#pragma once
// What the fuzz targets that drive whole frames share: the checks every frame must pass.
//
// A failed check prints what broke and aborts, which libFuzzer reports as a crash and saves the
// input; the replay runner turns the same abort into a failing test.
#include "ByteStream.h"

namespace app { class App; }
namespace fake { struct Rig; }

namespace fuzz {

// Requires the rules of every frame (support/FrameCheck.h) after an App::Frame.
void CheckFrame(const app::App& app, const fake::Rig& rig);

}  // namespace fuzz
