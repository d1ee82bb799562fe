#pragma once
// An executor of the drawing engine: draws planned frames into a picture and shows it. The canvas
// (gfx/RetainedCanvas.h) records each frame, finds what changed and plans how to draw it
// (gfx/FramePlanner.h); an executor is handed that plan as plain data and carries it out, nothing
// more: it never calls back into the canvas, keeps no recording and writes into no plan. Images
// and fonts' glyph textures reach it inside the plan, by their Image::id, each time they are drawn.
//
// Usage:
//     struct MyExecutor : gfx::Executor { ... };  // Traits and the four calls below
//     MyExecutor executor(width, height);
//     gfx::RetainedCanvas canvas(executor);        // asks Traits() once, here
//     canvas.Cls(); canvas.DrawLine(...); ...       // the application draws
//     canvas.Flip(0);                               // Damaged, Execute, Present as needed
//
// An executor that shows a picture in memory (a browser's canvas) can draw through the software
// executor (gfx/SoftwareExecutor.h), handing it Execute, ReadPixels and Present, and copy the
// parts presented from its Shown() picture. A new executor can be checked against the software
// one by playing the same plans to both (tests/desktop/ExecutorsAgreeTest.cpp does so for the
// OpenGL executor).
//
// The canvas makes these calls (a still frame makes none but Damaged):
//     Execute(list, plan)   once or more a frame, each a self-contained part of it, in order:
//                           at Flip, and before a read for what was recorded so far
//     ReadPixels(area)      when the application reads the picture (GrabPixmap)
//     Damaged()             once at Flip, before the frame's last parts, and at a repeated frame
//     Present(parts)        at Flip, last, when there is anything to show
//
// Execute draws plan.steps in order (gfx/FramePlanner.h says what each kind of step draws) into the
// picture being drawn, the back buffer. The steps refer to list.commands; only clears and textured
// batches are drawn from the list itself (a textured batch's quads are list.textured[texturedFrom,
// texturedEnd), its image command.texture, its texture id key.texture, filtered smooth when
// key.smooth, else by nearest texel). Everything else has been rasterised by the planner into the
// plan's atlas. The list and the plan, and every image they point to, are only valid during the
// call: an executor that caches textures keys them by the id, which is never reused for other
// content.
#include <cstdint>
#include <vector>

#include "gfx/DisplayList.h"
#include "gfx/FramePlanner.h"
#include "gfx/Rect.h"

namespace gfx {

// What an executor tells the canvas once, when the canvas is made.
struct ExecutorTraits {
    int width = 0, height = 0;  // the picture's size in pixels
    // Whether the picture drawn stays between frames, so that a frame may draw only what changed
    // and show only that (Present with parts); otherwise every changed frame is drawn whole.
    bool keepsPicture = false;
    // The widths lines are drawn with, as the renderer draws smoothed lines: a width outside the
    // range gets the nearer end.
    float narrowestLine = 1, widestLine = 1;
};

class Executor {
public:
    virtual ~Executor() = default;
    virtual ExecutorTraits Traits() const = 0;
    // Draws one part of a frame.
    virtual void Execute(const DisplayList& list, const DrawingPlan& plan) = 0;
    // The picture drawn so far within `area` (inside the picture): area.w * area.h pixels, rows top
    // to bottom, four bytes a pixel (RGBA; alpha as drawn).
    virtual std::vector<std::uint8_t> ReadPixels(const Rect& area) = 0;
    // Whether what is shown may have been lost (a window laid over it) since the last Present.
    virtual bool Damaged() = 0;
    // Shows the picture drawn: the parts named when the picture is kept, all of it otherwise.
    virtual void Present(const std::vector<Rect>& parts) = 0;
};

}  // namespace gfx
