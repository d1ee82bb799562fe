#include "gfx/FramePlanner.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

// The highest a piece goes into the atlas in one part (see PlaceLayer).
constexpr int kAtlasPieceRows = 64;
// How many batches drawn some other way a layer may look past for more of its own; the grid's
// labels stand between its lines.
constexpr size_t kMostPassed = 64;

}  // namespace

FramePlanner::FramePlanner(const Rect& window, int atlasWidth, int atlasRows)
    : window_(window), atlas_(atlasWidth, atlasRows) {}

void FramePlanner::Draw(const DisplayList& list, size_t from, size_t end, const std::vector<Rect>& areas,
                        bool clearInkOnly, const PartSink& sink) {
    plan_.steps.clear();
    plan_.layerQuads.clear();
    plan_.backgroundRects.clear();
    atlas_.Clear();
    for (const Rect& area : areas) Plan(list, from, end, Intersect(area, window_), clearInkOnly, sink);
    EndPart(sink);
}

void FramePlanner::Plan(const DisplayList& list, size_t from, size_t end, const Rect& limit, bool clearInkOnly,
                        const PartSink& sink) {
    const std::vector<Command>& commands = list.commands;
    joined_.assign(end - from, 0);
    for (size_t i = from; i < end; ++i) {
        const Command& c = commands[i];
        if (joined_[i - from] || Intersect(c.area, limit).Empty()) continue;
        const bool background = list.IsBackground(i, window_);
        if (background && clearInkOnly) {
            // The background where the last picture had ink; elsewhere it is there already.
            Step step;
            step.kind = StepKind::Background;
            step.command = i;
            step.clip = limit;
            step.from = plan_.backgroundRects.size();
            for (const Rect& r : ink_) {
                const Rect part = Intersect(r, limit);
                if (!part.Empty()) plan_.backgroundRects.push_back(part);
            }
            step.end = plan_.backgroundRects.size();
            if (step.end > step.from) plan_.steps.push_back(step);
            continue;
        }
        if (!c.layered) {
            Step step;
            step.kind = c.clear ? StepKind::Clear : StepKind::Textured;
            step.command = i;
            step.clip = Intersect(c.key.scissor, limit);
            plan_.steps.push_back(step);
            if (!background) inkDrawn_.push_back(Intersect(c.area, limit));
            continue;
        }
        // A layer: this batch and every later one that can be drawn with it without changing the
        // picture, i.e. that touches nothing drawn in between.
        Rect reach = Intersect(c.area, limit);
        passed_.clear();
        std::vector<size_t> members{i};
        for (size_t j = i + 1; j < end && passed_.size() < kMostPassed; ++j) {
            const Rect part = Intersect(commands[j].area, limit);
            if (joined_[j - from] || part.Empty()) continue;
            if (!commands[j].layered) {
                passed_.push_back(part);
                continue;
            }
            const bool touches = std::any_of(passed_.begin(), passed_.end(),
                                             [&](const Rect& r) { return !Intersect(r, part).Empty(); });
            if (touches) break;
            members.push_back(j);
            joined_[j - from] = 1;
            reach = Union(reach, part);
        }
        layer_.Begin(reach);
        for (size_t m : members) Rasterise(list, commands[m], limit);
        PlaceLayer(limit, sink);
    }
}

void FramePlanner::Rasterise(const DisplayList& list, const Command& c, const Rect& limit) {
    const Rect clip = Intersect(c.key.scissor, limit);
    if (clip.Empty()) return;
    for (size_t i = c.rectFrom; i < c.rectEnd; ++i) {
        const Quad& r = list.rects[i];
        layer_.Fill(r.x0, r.y0, r.x1, r.y1, c.key.rgba, clip);
    }
    for (size_t i = c.pixelFrom; i < c.pixelEnd; ++i) layer_.Pixel(list.pixels[i].x, list.pixels[i].y, c.key.rgba, clip);
    for (size_t i = c.glyphFrom; i < c.glyphEnd; ++i) {
        const PlacedGlyph& g = list.glyphs[i];
        layer_.Mask(g.x, g.y, g.glyph->width, g.glyph->height, g.glyph->coverage.data(), c.key.rgba, clip);
    }
    for (size_t i = c.lineFrom; i < c.lineEnd; ++i) {
        const LineSegment& l = list.lines[i];
        layer_.Line(l.x1, l.y1, l.x2, l.y2, c.key.lineWidth, c.key.rgba, clip);
    }
}

void FramePlanner::PlaceLayer(const Rect& limit, const PartSink& sink) {
    Step step;
    step.kind = StepKind::Layer;
    step.clip = limit;
    step.from = plan_.layerQuads.size();
    std::vector<Rect> pieces = layer_.Pieces();
    // Tall pieces (a vertical line) go into the atlas in parts, so that its rows fill up instead
    // of growing as high as the tallest piece.
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].h > kAtlasPieceRows) {
            pieces.push_back(Rect{pieces[k].x, pieces[k].y + kAtlasPieceRows, pieces[k].w, pieces[k].h - kAtlasPieceRows});
            pieces[k].h = kAtlasPieceRows;
        }
    }
    for (const Rect& piece : pieces) {
        int u = 0, v = 0;
        if (!atlas_.Place(layer_, piece, u, v)) {
            // Full: what is planned is drawn now, and the atlas starts again.
            step.end = plan_.layerQuads.size();
            if (step.end > step.from) plan_.steps.push_back(step);
            EndPart(sink);
            step.from = 0;
            if (!atlas_.Place(layer_, piece, u, v)) continue;  // cannot happen: a piece fits an empty atlas
        }
        inkDrawn_.push_back(piece);
        const float x0 = float(piece.x), y0 = float(piece.y), u0 = float(u), v0 = float(v);
        plan_.layerQuads.push_back(TexturedQuad{Quad{x0, y0, x0 + piece.w, y0 + piece.h}, Quad{u0, v0, u0 + piece.w, v0 + piece.h}});
    }
    step.end = plan_.layerQuads.size();
    if (step.end > step.from) plan_.steps.push_back(step);
}

void FramePlanner::EndPart(const PartSink& sink) {
    plan_.atlas = AtlasPixels{atlas_.Pixels(), atlas_.Width(), atlas_.UsedHeight()};
    if (!plan_.steps.empty()) sink(plan_);
    plan_.steps.clear();
    plan_.layerQuads.clear();
    plan_.backgroundRects.clear();
    atlas_.Clear();
}

bool FramePlanner::CanClearInkOnly(const DisplayList& list) const {
    return inkKnown_ && !list.commands.empty() && list.IsBackground(0, window_) &&
           std::memcmp(list.commands[0].key.rgba, inkBackground_, 3) == 0;
}

void FramePlanner::KeepInk(const DisplayList& list, const std::vector<Rect>& redrawn, bool whole, bool kept) {
    if (!kept) {
        // A swapped back buffer holds no picture the next frame can build on.
        inkKnown_ = false;
        inkDrawn_.clear();
        return;
    }
    if (!whole && redrawn.empty() && inkDrawn_.empty()) return;  // a still frame changes nothing
    const bool background = !list.commands.empty() && list.IsBackground(0, window_);
    const unsigned char* colour = background ? list.commands[0].key.rgba : nullptr;
    const bool sameBackground = background && std::memcmp(colour, inkBackground_, 3) == 0;
    if (whole || (inkKnown_ && sameBackground)) {
        // What was not drawn again keeps its ink; what was, has this frame's.
        std::vector<Rect> keptInk;
        if (!whole) {
            for (const Rect& r : ink_) {
                std::vector<Rect> parts{r}, next;
                for (const Rect& cut : redrawn) {
                    next.clear();
                    for (const Rect& p : parts) Subtract(p, cut, next);
                    parts.swap(next);
                }
                keptInk.insert(keptInk.end(), parts.begin(), parts.end());
            }
        }
        for (const Rect& r : inkDrawn_)
            if (!r.Empty()) keptInk.push_back(r);
        ink_.swap(keptInk);
        inkKnown_ = background;
        if (background) std::memcpy(inkBackground_, colour, 3);
    } else {
        inkKnown_ = false;
    }
    inkDrawn_.clear();
}

}  // namespace gfx
