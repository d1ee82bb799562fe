#pragma once
// A canvas that records each frame (gfx/DisplayList.h) and draws at Flip only what changed since
// the last one: the window is compared in squares (gfx/ScreenTiles.h), and the changed squares are
// planned (gfx/FramePlanner.h) and handed to an executor. A frame that changes nothing is neither
// drawn nor shown, so a still picture costs (almost) nothing.
//
// An executor derives from it: it carries out the plan (PlanExecutor::Execute), names textures
// for textured text and images, and presents. With a picture kept between frames (KeepsPicture)
// only the changed squares are drawn again, each batch cut to them, and only they need showing;
// otherwise a changed frame is drawn whole.
//
// Lines run through pixel centres (see gfx/Canvas.h) and are cut in double precision to the part
// that can show (gfx/LineClip.h). Alpha-blended drawing the processor can draw exactly (lines,
// their end pixels, rectangles along the axes, text at whole pixels) goes through coverage layers
// instead of the executor's own drawing.
#include <cstdint>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/DisplayList.h"
#include "gfx/FontAtlas.h"
#include "gfx/FramePlanner.h"
#include "gfx/ScreenTiles.h"

namespace gfx {

class RetainedCanvas : public Canvas, protected PlanExecutor {
public:
    RetainedCanvas(int width, int height);

    void Cls() override;
    void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const std::string& utf8, float x, float y) override;

    // The recording so far (closed batches only until Flush).
    const DisplayList& Recording() const { return list_; }

protected:
    // The textures of a font, for text drawn textured.
    virtual const FontAtlas& FontTextures(const GlyphFont& font) = 0;
    // Whether the picture drawn stays between frames, so that a frame may draw only what changed.
    virtual bool KeepsPicture() const = 0;

    // Ends the frame: draws what it must and tells what is to be shown. `damaged`: the window lost
    // some of its content. Returns the areas to show (the whole window after damage); `present`
    // tells whether the frame is to be shown at all.
    std::vector<Rect> DrawFrame(bool damaged, bool& present);
    // Draws what was recorded so far, in full, at once; the frame will be shown. For a read of the
    // picture, or before the executor changes a texture the recording names.
    void SubmitNow();
    // Whether the frame may be the last picture shown again, untouched: nothing was recorded
    // since the last Flip and no frame is due to be drawn whole.
    bool CanRepeatFrame() const;
    // Makes the next `frames` frames be drawn whole (the recordings before cannot be compared).
    void ForceWholeFrames(int frames) { forcedFrames_ = std::max(forcedFrames_, frames); }
    // A batch of textured quads in the current state.
    void BeginTextured(std::uint32_t texture, bool glyphs);
    // A rectangle anchored at (anchorX, anchorY), through origin, handle, scale and rotation,
    // textured with (u0, v0)-(u1, v1).
    void AddTexturedQuad(float anchorX, float anchorY, float x0, float y0, float x1, float y1, float u0, float v0,
                         float u1, float v1);
    FramePlanner& Planner() { return planner_; }
    Rect Whole() const { return Rect{0, 0, Width(), Height()}; }

private:
    struct Point {
        float x, y;
    };
    BatchKey KeyFor(bool textured, std::uint32_t texture, bool glyphs) const;
    // The key of untextured drawing in the current state; computed again only when the parts of
    // the state it depends on changed (a curve is thousands of lines in one state).
    const BatchKey& PlainKey();
    Rect Scissor(bool withClip) const;
    bool Untransformed() const;
    // Window position of a point given relative to an anchor, through origin, handle, scale and
    // rotation. Without any of those it is simply anchor + offset.
    Point Map(float anchorX, float anchorY, float dx, float dy) const;
    void AddQuad(std::vector<float>& out, Point a, Point b, Point c, Point d);

    DisplayList list_;     // being recorded
    size_t submitted_ = 0;  // commands of list_ already drawn
    bool mustPresent_ = true;
    int forcedFrames_ = 1;  // this many frames from now are drawn whole
    bool plainKnown_ = false;
    DrawState plainFrom_;  // the state plainKey_ was made from
    BatchKey plainKey_;
    ScreenTiles tiles_;
    FramePlanner planner_;
};

}  // namespace gfx
