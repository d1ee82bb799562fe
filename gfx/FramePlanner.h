#pragma once
// How the changed parts of a recorded frame (gfx/DisplayList.h) are drawn: which commands go to
// the executor as they are (clears and textured batches), which are rasterised by the processor
// into coverage layers (gfx/SmoothLineLayer.h) packed into one atlas (gfx/LayerAtlas.h), and
// where the frame's background needs laying at all. What comes out is a DrawingPlan, plain data
// that an executor (gfx/Executor.h) carries out.
//
// A layer starts at a batch the coverage layer draws and takes in every later one that touches
// nothing drawn in between, so a plot's grid, labels and curves make one layer. With a picture
// kept between frames the planner also remembers where it may differ from its background (its
// ink): a frame on the same background then clears only there, not all it redraws, because the
// renderer pays for every pixel it touches and most of a plot is background.
//
// Usage: for each frame, Draw() the commands within the changed areas, handing each part of the
// plan to the executor as it is finished (a part ends when the atlas is full, and at the end),
// then KeepInk() with what was drawn.
#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/DisplayList.h"
#include "gfx/LayerAtlas.h"
#include "gfx/Rect.h"
#include "gfx/SmoothLineLayer.h"

namespace gfx {

// One step of drawing, in the window's pixels:
//   Clear       fill `clip` with the colour of list.commands[command] (a clear), opaque;
//   Textured    the quads of list.commands[command] (a textured batch), sampling its texture
//               tinted by its colour, alpha-blended, within `clip`;
//   Layer       the layer quads [from, end): atlas pixels, premultiplied, laid one for one with
//               (1, 1 - source alpha), within `clip`;
//   Background  the rectangles [from, end) filled with the colour of list.commands[command] (the
//               frame's background), opaque, within `clip`.
enum class StepKind { Clear, Textured, Layer, Background };
struct Step {
    StepKind kind = StepKind::Clear;
    size_t command = 0;
    Rect clip;  // nothing is drawn outside it; always inside the window
    size_t from = 0, end = 0;
};

// The rows of the layer atlas a plan uses: `width` pixels a row, four bytes a pixel, top row first.
struct AtlasPixels {
    const std::uint8_t* rgba = nullptr;
    int width = 0, height = 0;
};

// What an executor is handed to draw, in order. Layer quads place a piece of the atlas on the
// window: `at` in window pixels, `uv` in atlas pixels (the same size).
struct DrawingPlan {
    std::vector<Step> steps;
    std::vector<TexturedQuad> layerQuads;
    std::vector<Rect> backgroundRects;
    AtlasPixels atlas;
};

class FramePlanner {
public:
    // Takes each finished part of a plan, to be drawn before the planner goes on.
    using PartSink = std::function<void(const DrawingPlan&)>;

    // `window` is the whole picture; the atlas is `atlasWidth` pixels wide and at most
    // `atlasRows` high.
    FramePlanner(const Rect& window, int atlasWidth, int atlasRows);
    // Plans commands [from, end) of `list` within each of `areas` and hands the plan to `sink`,
    // in parts when the atlas cannot hold all the layers at once. `clearInkOnly`: the frame's
    // background is laid only where the kept picture has ink.
    void Draw(const DisplayList& list, size_t from, size_t end, const std::vector<Rect>& areas, bool clearInkOnly,
              const PartSink& sink);
    // Whether the frame may lay its background only where the kept picture has ink: it starts
    // with a clear of the whole picture in the colour the ink is known against.
    bool CanClearInkOnly(const DisplayList& list) const;
    // After a frame is drawn: where the picture may now differ from its background. `redrawn` are
    // the areas drawn again (`whole`: all of it); `kept`: the picture stays for the next frame.
    void KeepInk(const DisplayList& list, const std::vector<Rect>& redrawn, bool whole, bool kept);
    // Where the kept picture may differ from its background, when known (rectangles that may
    // overlap).
    const std::vector<Rect>& Ink() const { return ink_; }
    bool InkKnown() const { return inkKnown_; }

private:
    void Plan(const DisplayList& list, size_t from, size_t end, const Rect& limit, bool clearInkOnly,
              const PartSink& sink);
    void Rasterise(const DisplayList& list, const Command& command, const Rect& limit);
    // Places the finished layer's pieces in the atlas and adds the step that draws them.
    void PlaceLayer(const Rect& limit, const PartSink& sink);
    // Hands the part planned so far to the sink and starts the next one.
    void EndPart(const PartSink& sink);

    Rect window_;
    SmoothLineLayer layer_;
    LayerAtlas atlas_;
    DrawingPlan plan_;
    std::vector<char> joined_;  // scratch: commands already drawn as part of a layer
    std::vector<Rect> passed_;  // scratch: what a layer's later batches must not touch
    std::vector<Rect> ink_;
    bool inkKnown_ = false;
    unsigned char inkBackground_[3] = {0, 0, 0};
    std::vector<Rect> inkDrawn_;  // what this frame drew, other than its background
};

}  // namespace gfx
