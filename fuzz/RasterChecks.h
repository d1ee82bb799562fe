#pragma once
// What any drawing engine must do with a raster script (RasterScript.h), written against a small
// interface so that the checks do not depend on the engine they check:
// - a call changes no pixel outside its clip (nor outside the layer);
// - the regions the engine reports as drawn hold every pixel that is not transparent;
// - a layer used before and started again draws exactly what a fresh one draws.
#include <cstdint>
#include <vector>

#include "RasterScript.h"
#include "gfx/Canvas.h"

namespace fuzz {

// A layer of premultiplied RGBA pixels that drawing calls go into.
class RasterLayer {
public:
    virtual ~RasterLayer() = default;
    virtual void Begin(const gfx::Rect& area) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    virtual gfx::Rect Area() const = 0;
    // Area().w pixels a row, four bytes a pixel, top row first.
    virtual const std::uint8_t* Pixels() const = 0;
    // Rectangles (window pixels) that together hold every pixel drawn since Begin.
    virtual std::vector<gfx::Rect> DrawnRegions() const = 0;
};

// Draws the script into `layer` (after Begin), checking each call's clip and then the drawn
// regions. Aborts through Require on the first fault.
void DrawChecked(RasterLayer& layer, const RasterScript& script);

// Checks that `reused`, after drawing `before`, draws `script` exactly as `fresh` does.
void CheckReuseEqualsFresh(RasterLayer& reused, RasterLayer& fresh, const RasterScript& before,
                           const RasterScript& script);

}  // namespace fuzz
