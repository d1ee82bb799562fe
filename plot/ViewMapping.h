#pragma once
// The one home of the world-to-pixel mapping, in the exact forms each user needs. The curves,
// the grid, the pan step and the read-out must agree to the last bit (tests compare printed
// digits), so every function keeps its own order of single-precision operations: do not fold
// two of them into one "equivalent" formula.
#include "plot/PlotSquare.h"
#include "plot/tGraph.h"

namespace plot {

// World units per pixel at this scale.
inline float UnitPerPixel(float scale) { return scale * kUnitPerPixel; }

// Pixels per world unit, as the grid and the curve rows use it.
inline float PixelPerUnit(float scale) { return kHalf / scale; }

// The world coordinates shown under pointer pixel (mx, my).
inline float ReadoutX(const tGraph& view, int mx) {
    return static_cast<float>(mx - static_cast<int>(kHalf)) * UnitPerPixel(view.Scale) - view.Offset[0];
}
inline float ReadoutY(const tGraph& view, int my) {
    return view.Offset[1] - static_cast<float>(my - static_cast<int>(kHalf)) * UnitPerPixel(view.Scale);
}

// The offset after the pointer moved `pixels` along `axis` (0 across, 1 down) while dragging.
inline float PannedOffset(const tGraph& view, int axis, int pixels) {
    return static_cast<float>(pixels) * UnitPerPixel(view.Scale) + view.Offset[axis];
}

// The sample abscissa of plot column px, and the pixel row of value v, for a view captured once
// per tracing pass (scale, offsets), so that the loop reads no record.
struct TraceMapping {
    float scale, offsetX, offsetY, pixelPerUnit;

    explicit TraceMapping(const tGraph& view)
        : scale(view.Scale), offsetX(view.Offset[0]), offsetY(view.Offset[1]), pixelPerUnit(PixelPerUnit(view.Scale)) {}

    float Abscissa(float px) const {
        float t = kUnitPerPixel * scale;
        t = t * px;
        return t - (scale + offsetX);
    }
    float Row(float value) const {
        float row = value + scale;
        row = row * kHalf;
        row = row / scale;
        row = static_cast<float>(kSize) - row;
        return pixelPerUnit * offsetY + row;
    }
};

}  // namespace plot
