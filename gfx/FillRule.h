#pragma once
// Which pixels the renderer fills for a rectangle along the axes, measured on Mesa's software
// renderer: every pixel whose centre lies inside, where a centre on the left edge is inside and
// one on the right edge not, one on the bottom edge inside and one on the top edge not. Corners
// are first snapped to the renderer's grid of 1/256 pixel, so that a corner just off a centre
// decides as there.
#include "gfx/Rect.h"

namespace gfx {

// The pixels filled for the rectangle between (x0, y0) and (x1, y1) (any order, finite), within
// `clip`.
Rect FilledPixels(float x0, float y0, float x1, float y1, const Rect& clip);

}  // namespace gfx
