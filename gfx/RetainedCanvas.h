#pragma once
// A canvas that records each frame (gfx/DisplayList.h) and draws at Flip only what changed since
// the last one: the window is compared in squares (gfx/ScreenTiles.h), and the changed squares are
// planned (gfx/FramePlanner.h) and handed to an executor (gfx/Executor.h) as plain data. A frame
// that changes nothing is neither drawn nor shown, so a still picture costs (almost) nothing.
//
// With a picture kept between frames (ExecutorTraits::keepsPicture) only the changed squares are
// drawn again, each batch cut to them, and only they are shown; otherwise a changed frame is drawn
// whole. A read of the frame (GrabPixmap) draws what was recorded so far first, in full.
//
// Lines run through pixel centres (see gfx/Canvas.h) and are cut in double precision to the part
// that can show (gfx/LineClip.h); their widths are brought into the executor's range here. Lines,
// their end pixels, rectangles and text at whole pixels are drawn by the processor, through
// coverage layers; images and text at other positions are textured quads the executor draws. The
// canvas keeps a copy of each image it is handed (by id) and builds each font's glyph texture
// (gfx/GlyphAtlas.h) the first time text is drawn textured in it, so the executor is handed
// everything it draws.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/DisplayList.h"
#include "gfx/Executor.h"
#include "gfx/FramePlanner.h"
#include "gfx/GlyphAtlas.h"
#include "gfx/ScreenTiles.h"
#include "platform/FramePacer.h"

namespace gfx {

class RetainedCanvas : public Canvas {
public:
    // Draws through `executor`, which must outlive the canvas, and asks its traits now. `pacer`,
    // when given, spaces the frames shown with sync -1 (see Flip).
    explicit RetainedCanvas(Executor& executor, plat::FramePacer* pacer = nullptr);

    void Cls() override;
    void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const std::string& utf8, float x, float y) override;
    void DrawImageRect(const Image& image, Rect src, float x, float y, float w, float h) override;
    // Opaque RGBA, rows top to bottom; parts outside the window read as black.
    Image GrabPixmap(int x, int y, int w, int h) override;
    // sync -1: waits for the frame's turn (with a pacer), then presents; any other value presents
    // at once.
    void Flip(int sync) override;
    // Shows the last picture again, as Canvas::RepeatFrame says.
    bool RepeatFrame(int sync) override;
    plat::FramePacer* Pacer() override { return pacer_; }

    // The recording so far (closed batches only until a flush).
    const DisplayList& Recording() const { return list_; }

private:
    RetainedCanvas(Executor& executor, const ExecutorTraits& traits, plat::FramePacer* pacer);

    // Ends the frame: draws what it must and tells what is to be shown. `damaged`: the window lost
    // some of its content. Returns the areas to show (the whole window after damage); `present`
    // tells whether the frame is to be shown at all.
    std::vector<Rect> DrawFrame(bool damaged, bool& present);
    // Draws what was recorded so far, in full, at once; the frame will be shown.
    void SubmitNow();
    Rect Whole() const { return Rect{0, 0, Width(), Height()}; }
    float LineWidth(float width) const;
    BatchKey KeyFor(std::uint64_t texture, bool smooth, bool glyphs) const;
    // The key of untextured drawing in the current state; computed again only when the parts of
    // the state it depends on changed (a curve is thousands of lines in one state).
    const BatchKey& PlainKey();
    Rect Scissor(bool withClip) const;
    void BeginTextured(const Image& texture, bool smooth, bool glyphs);
    // The rectangle from (anchorX + x0, anchorY + y0) to (anchorX + x1, anchorY + y1), textured
    // with (u0, v0)-(u1, v1).
    void AddTexturedQuad(float anchorX, float anchorY, float x0, float y0, float x1, float y1, float u0, float v0,
                         float u1, float v1);
    // The canvas's own copy of an image, by its id (an image without one gets a new id each time).
    const Image& Keep(const Image& image);
    const GlyphAtlas& FontTexture(const GlyphFont& font);
    // Forgets copies that pile up, between frames, when nothing recorded points to them.
    void PruneTextures();

    Executor& executor_;
    const ExecutorTraits traits_;
    plat::FramePacer* pacer_;
    FramePlanner::PartSink execute_;
    DisplayList list_;      // being recorded
    size_t submitted_ = 0;  // commands of list_ already drawn
    bool mustPresent_ = true;  // also before the first frame, which is drawn whole
    bool plainKnown_ = false;
    DrawState plainFrom_;  // the state plainKey_ was made from
    BatchKey plainKey_;
    ScreenTiles tiles_;
    FramePlanner planner_;
    std::unordered_map<std::uint64_t, Image> images_;          // by Image::id
    std::unordered_map<std::uint64_t, GlyphAtlas> fontTextures_;  // by GlyphFont::Id
};

}  // namespace gfx
