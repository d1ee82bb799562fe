#pragma once
// The plot square: the left 500 by 500 pixels of the window, where the view is drawn.
namespace plot {

constexpr int kSize = 500;          // side in pixels
constexpr float kHalf = 250.0f;     // from the centre to an edge, in pixels
// World units per pixel at Scale 1: the square spans 2 * Scale world units over kSize pixels.
constexpr float kUnitPerPixel = 0.004f;

}  // namespace plot
