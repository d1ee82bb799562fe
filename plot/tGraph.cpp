/*
 * Builds the plot view over a canvas and the panel's pointer, and tells whether the pointer lies
 * inside the plot square.
 */
#include "plot/tGraph.h"

// The pointer coordinates are held by reference, so each frame's new sample is seen; they must
// outlive the view.
tGraph::tGraph(gfx::Canvas& canvas, const gfx::GlyphFont* labelFont, const int& pointerX, const int& pointerY)
    : canvas_(canvas), labelFont_(labelFont), pointerX_(pointerX), pointerY_(pointerY) {}

int tGraph::MouseOver() const {
    // Pixels 0 to kSize - 1 count as inside; a pointer at x = 500 is already outside.
    return pointerX_ >= 0 && pointerX_ < plot::kSize && pointerY_ >= 0 && pointerY_ < plot::kSize ? 1 : 0;
}
