#pragma once
// The plot view: which part of the plane the plot square shows. Its world-to-pixel mapping is
// in plot/ViewMapping.h.
#include "gfx/Canvas.h"
#include "gfx/GlyphFont.h"
#include "plot/PlotSquare.h"

class tGraph {
public:
    // Sets the initial view. The grid is drawn on `canvas` with `labelFont`; `pointerX` and
    // `pointerY` are the pointer position as the panel sampled it this frame.
    tGraph(gfx::Canvas& canvas, const gfx::GlyphFont* labelFont, const int& pointerX, const int& pointerY);

    // Non-zero while the pointer sampled this frame is inside the plot square.
    int MouseOver() const;
    // Grid lines, axes and their labels, clipped to the plot square.
    void DrawGrid();

    float Scale = 5.0f;            // world units from the plot centre to its edge
    float Offset[2] = {0.0f, 0.0f};  // world origin relative to the centre, in screen directions
    float PWtoScale = 0.0f;        // pixels between grid lines, recomputed by DrawGrid
    float PWHalf = plot::kHalf;
    float PHHalf = plot::kHalf;

private:
    gfx::Canvas& canvas_;
    const gfx::GlyphFont* labelFont_;
    const int& pointerX_;
    const int& pointerY_;
};
