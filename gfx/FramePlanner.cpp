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
    : window_(window), atlas_(atlasWidth, atlasRows) {
    plan_.atlas = &atlas_;
}

void FramePlanner::SetLineWidthRange(float narrowest, float widest) {
    lineWidthMin_ = narrowest > 0 ? narrowest : 1;
    lineWidthMax_ = std::max(widest, lineWidthMin_);
}

float FramePlanner::LineWidth(float width) const {
    if (!(width > 0)) width = lineWidthMin_;
    return std::clamp(width, lineWidthMin_, lineWidthMax_);
}

void FramePlanner::Draw(const DisplayList& list, size_t from, size_t end, const std::vector<Rect>& areas,
                        bool clearInkOnly, PlanExecutor& executor) {
    plan_.steps.clear();
    plan_.layerQuads.clear();
    plan_.inkQuads.clear();
    atlas_.Clear();
    for (const Rect& area : areas) Plan(list, from, end, area, clearInkOnly, executor);
    Execute(list, executor);
}

void FramePlanner::Plan(const DisplayList& list, size_t from, size_t end, const Rect& limit, bool clearInkOnly,
                        PlanExecutor& executor) {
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
            step.limit = limit;
            step.quadsFrom = plan_.inkQuads.size();
            for (const Rect& r : ink_) {
                const Rect part = Intersect(r, limit);
                if (part.Empty()) continue;
                const float x0 = float(part.x), y0 = float(part.y), x1 = x0 + part.w, y1 = y0 + part.h;
                const float corners[12] = {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1};
                plan_.inkQuads.insert(plan_.inkQuads.end(), corners, corners + 12);
            }
            step.quadsEnd = plan_.inkQuads.size();
            if (step.quadsEnd > step.quadsFrom) plan_.steps.push_back(step);
            continue;
        }
        if (!c.layered) {
            Step step;
            step.command = i;
            step.limit = limit;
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
        PlaceLayer(list, limit, executor);
    }
}

void FramePlanner::Rasterise(const DisplayList& list, const Command& c, const Rect& limit) {
    const Rect clip = Intersect(c.key.scissor, limit);
    if (clip.Empty()) return;
    const std::vector<float>& t = list.triangles;
    for (size_t q = c.triangleFrom; q + 12 <= c.triangleEnd; q += 12)
        layer_.Fill(t[q], t[q + 1], t[q + 4], t[q + 5], c.key.rgba, clip);
    for (size_t i = c.pixelFrom; i + 1 < c.pixelEnd; i += 2)
        layer_.Pixel(int(list.pixels[i]), int(list.pixels[i + 1]), c.key.rgba, clip);
    for (size_t i = c.glyphFrom; i < c.glyphEnd; ++i) {
        const PlacedGlyph& g = list.glyphs[i];
        layer_.Mask(g.x, g.y, g.glyph->width, g.glyph->height, g.glyph->coverage.data(), c.key.rgba, clip);
    }
    const float width = LineWidth(c.key.lineWidth);
    const std::vector<float>& v = list.lines;
    for (size_t i = c.lineFrom; i + 3 < c.lineEnd; i += 4)
        layer_.Line(v[i], v[i + 1], v[i + 2], v[i + 3], width, c.key.rgba, clip);
}

void FramePlanner::PlaceLayer(const DisplayList& list, const Rect& limit, PlanExecutor& executor) {
    Step step;
    step.kind = StepKind::Layer;
    step.limit = limit;
    step.quadsFrom = plan_.layerQuads.size();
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
            step.quadsEnd = plan_.layerQuads.size();
            if (step.quadsEnd > step.quadsFrom) plan_.steps.push_back(step);
            Execute(list, executor);
            step.quadsFrom = 0;
            if (!atlas_.Place(layer_, piece, u, v)) continue;  // cannot happen: a piece fits an empty atlas
        }
        inkDrawn_.push_back(piece);
        const float x0 = float(piece.x), y0 = float(piece.y), x1 = x0 + piece.w, y1 = y0 + piece.h;
        const float u0 = float(u), v0 = float(v), u1 = u0 + piece.w, v1 = v0 + piece.h;
        const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                     {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (const auto& corner : corners) plan_.layerQuads.insert(plan_.layerQuads.end(), corner, corner + 4);
    }
    step.quadsEnd = plan_.layerQuads.size();
    if (step.quadsEnd > step.quadsFrom) plan_.steps.push_back(step);
}

void FramePlanner::Execute(const DisplayList& list, PlanExecutor& executor) {
    executor.Execute(list, plan_);
    plan_.steps.clear();
    plan_.layerQuads.clear();
    plan_.inkQuads.clear();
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
