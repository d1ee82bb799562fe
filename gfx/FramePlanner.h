#pragma once
// How the changed parts of a recorded frame (gfx/DisplayList.h) are drawn: which commands go to
// the executor as they are, which are rasterised by the processor into coverage layers
// (gfx/SmoothLineLayer.h) packed into one atlas (gfx/LayerAtlas.h), and where the frame's
// background needs laying at all.
//
// A layer starts at a batch the coverage layer can draw and takes in every later one that touches
// nothing drawn in between, so a plot's grid, labels and curves make one layer. With a picture
// kept between frames the planner also remembers where it may differ from its background (its
// ink): a frame on the same background then clears only there, not all it redraws, because the
// renderer pays for every pixel it touches and most of a plot is background.
//
// Usage: for each frame, Draw() the commands within the changed areas (the executor is called
// whenever the atlas is full and at the end), then KeepInk() with what was drawn.
#include <cstdint>
#include <vector>

#include "gfx/DisplayList.h"
#include "gfx/LayerAtlas.h"
#include "gfx/Rect.h"
#include "gfx/SmoothLineLayer.h"

namespace gfx {

// One step of drawing: a recorded command, a layer's pieces (a range of layerQuads), or the
// frame's background laid where the last picture had something else (a range of inkQuads).
enum class StepKind { Command, Layer, Background };
struct Step {
    StepKind kind = StepKind::Command;
    size_t command = 0;
    Rect limit;  // drawn only within this
    size_t quadsFrom = 0, quadsEnd = 0;
};

// What an executor is handed to draw, in order. Layer pieces are two triangles each, x, y, then
// u, v in pixels of the atlas, per vertex; background rectangles two triangles each, x, y per
// vertex. The layers' pixels are premultiplied: they are laid with (1, 1 - source alpha).
struct DrawingPlan {
    std::vector<Step> steps;
    std::vector<float> layerQuads;
    std::vector<float> inkQuads;
    const LayerAtlas* atlas = nullptr;
};

class PlanExecutor {
public:
    virtual ~PlanExecutor() = default;
    virtual void Execute(const DisplayList& list, DrawingPlan& plan) = 0;
};

class FramePlanner {
public:
    // `window` is the whole picture; the atlas is `atlasWidth` pixels wide and at most
    // `atlasRows` high.
    FramePlanner(const Rect& window, int atlasWidth, int atlasRows);
    // The widths lines are drawn with: a width outside the range gets the nearer end.
    void SetLineWidthRange(float narrowest, float widest);
    float LineWidth(float width) const;
    // Draws commands [from, end) of `list` within each of `areas` through `executor`.
    // `clearInkOnly`: the frame's background is laid only where the kept picture has ink.
    void Draw(const DisplayList& list, size_t from, size_t end, const std::vector<Rect>& areas, bool clearInkOnly,
              PlanExecutor& executor);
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
              PlanExecutor& executor);
    void Rasterise(const DisplayList& list, const Command& command, const Rect& limit);
    // Places the finished layer's pieces in the atlas and adds the step that draws them.
    void PlaceLayer(const DisplayList& list, const Rect& limit, PlanExecutor& executor);
    void Execute(const DisplayList& list, PlanExecutor& executor);

    Rect window_;
    float lineWidthMin_ = 1, lineWidthMax_ = 1;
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
