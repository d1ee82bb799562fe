#pragma once
// The fakes together as the platform an application is handed, for tests and fuzz targets that run
// whole frames.
#include "app/Platform.h"
#include "support/Fakes.h"

namespace fake {

struct AppRig : Rig {
    plat::Platform platform{canvas, input, clock, out, dialogs, clipboards, {"/opt/curvemill/curvemill"}};
};

}  // namespace fake
