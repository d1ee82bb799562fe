#include "platform/desktop/GlCanvas.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "gfx/Rect.h"

// The layers of GlCanvas: which recorded batches the processor draws, how they are grouped into
// layers, packed into the frame's atlas and laid over the picture, and where the last picture
// had ink for the next frame's background.

namespace plat {


namespace {

// The highest a piece goes into the atlas in one part (see PlaceLayer).
constexpr int kAtlasPieceRows = 64;

}  // namespace

bool GlCanvas::InLayer(const Command& c) const {
    if (c.clear || c.key.textured || c.key.blend != gfx::ALPHABLEND || c.texturedEnd > c.texturedFrom) return false;
    if ((c.triangleEnd - c.triangleFrom) % 12 != 0) return false;
    // Rectangles are quads a, b, c, a, c, d (AddQuad); only those along the axes.
    const float* v = frame_.triangles.data();
    for (size_t q = c.triangleFrom; q + 12 <= c.triangleEnd; q += 12) {
        const float ax = v[q], ay = v[q + 1], bx = v[q + 2], by = v[q + 3], cx = v[q + 4], cy = v[q + 5];
        const float dx = v[q + 10], dy = v[q + 11];
        if (!(ay == by && bx == cx && cy == dy && dx == ax)) return false;
    }
    return true;
}

bool GlCanvas::IsBackground(size_t i) const {
    const Command& c = frame_.commands[i];
    return i == 0 && c.clear && c.key.scissor == gfx::Rect{0, 0, Width(), Height()};
}

void GlCanvas::SubmitCommands(size_t from, size_t end, const std::vector<gfx::Rect>& areas) {
    steps_.clear();
    layerQuads_.clear();
    inkQuads_.clear();
    atlas_.Clear();
    for (const gfx::Rect& area : areas) Plan(from, end, area);
    Execute();
}

void GlCanvas::Plan(size_t from, size_t end, const gfx::Rect& limit) {
    // How many batches drawn some other way a layer may look past for more of its own; the
    // grid's labels stand between its lines.
    constexpr size_t kMostPassed = 64;
    const std::vector<Command>& commands = frame_.commands;
    joined_.assign(end - from, 0);
    for (size_t i = from; i < end; ++i) {
        const Command& c = commands[i];
        if (joined_[i - from] || gfx::Intersect(c.area, limit).w <= 0) continue;
        if (IsBackground(i) && clearInkOnly_) {
            // The background where the last picture had ink; elsewhere it is there already.
            Step step;
            step.kind = StepKind::Background;
            step.command = i;
            step.limit = limit;
            step.quadsFrom = inkQuads_.size();
            for (const gfx::Rect& r : ink_) {
                const gfx::Rect part = gfx::Intersect(r, limit);
                if (part.w <= 0) continue;
                const float x0 = float(part.x), y0 = float(part.y), x1 = x0 + part.w, y1 = y0 + part.h;
                const float corners[12] = {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1};
                inkQuads_.insert(inkQuads_.end(), corners, corners + 12);
            }
            step.quadsEnd = inkQuads_.size();
            if (step.quadsEnd > step.quadsFrom) steps_.push_back(step);
            continue;
        }
        if (!c.layered) {
            Step step;
            step.command = i;
            step.limit = limit;
            steps_.push_back(step);
            if (!IsBackground(i)) inkDrawn_.push_back(gfx::Intersect(c.area, limit));
            continue;
        }
        // A layer: this batch and every later one that can be drawn with it without changing
        // the picture, i.e. that touches nothing drawn in between.
        gfx::Rect reach = gfx::Intersect(c.area, limit);
        passed_.clear();
        std::vector<size_t> members{i};
        for (size_t j = i + 1; j < end && passed_.size() < kMostPassed; ++j) {
            const gfx::Rect part = gfx::Intersect(commands[j].area, limit);
            if (joined_[j - from] || part.w <= 0) continue;
            if (!commands[j].layered) {
                passed_.push_back(part);
                continue;
            }
            const bool touches = std::any_of(passed_.begin(), passed_.end(),
                                             [&](const gfx::Rect& r) { return gfx::Intersect(r, part).w > 0; });
            if (touches) break;
            members.push_back(j);
            joined_[j - from] = 1;
            reach = gfx::Union(reach, part);
        }
        layer_.Begin(reach);
        for (size_t m : members) Rasterise(commands[m], limit);
        PlaceLayer(limit);
    }
}

void GlCanvas::Rasterise(const Command& c, const gfx::Rect& limit) {
    const gfx::Rect clip = gfx::Intersect(c.key.scissor, limit);
    if (clip.w <= 0) return;
    const std::vector<float>& t = frame_.triangles;
    for (size_t q = c.triangleFrom; q + 12 <= c.triangleEnd; q += 12)
        layer_.Fill(t[q], t[q + 1], t[q + 4], t[q + 5], c.key.rgba, clip);
    for (size_t i = c.pixelFrom; i + 1 < c.pixelEnd; i += 2)
        layer_.Pixel(int(frame_.pixels[i]), int(frame_.pixels[i + 1]), c.key.rgba, clip);
    for (size_t i = c.glyphFrom; i < c.glyphEnd; ++i) {
        const Frame::PlacedGlyph& g = frame_.glyphs[i];
        layer_.Mask(g.x, g.y, g.glyph->width, g.glyph->height, g.glyph->coverage.data(), c.key.rgba, clip);
    }
    const float width = GlLineWidth(c.key.lineWidth);
    const std::vector<float>& v = frame_.lines;
    for (size_t i = c.lineFrom; i + 3 < c.lineEnd; i += 4)
        layer_.Line(v[i], v[i + 1], v[i + 2], v[i + 3], width, c.key.rgba, clip);
}

void GlCanvas::PlaceLayer(const gfx::Rect& limit) {
    Step step;
    step.kind = StepKind::Layer;
    step.limit = limit;
    step.quadsFrom = layerQuads_.size();
    std::vector<gfx::Rect> pieces = layer_.Pieces();
    // Tall pieces (a vertical line) go into the atlas in parts, so that its rows fill up instead
    // of growing as high as the tallest piece.
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].h > kAtlasPieceRows) {
            pieces.push_back(gfx::Rect{pieces[k].x, pieces[k].y + kAtlasPieceRows, pieces[k].w, pieces[k].h - kAtlasPieceRows});
            pieces[k].h = kAtlasPieceRows;
        }
    }
    for (const gfx::Rect& piece : pieces) {
        int u = 0, v = 0;
        if (!atlas_.Place(layer_, piece, u, v)) {
            // Full: what is planned is drawn now, and the atlas starts again.
            step.quadsEnd = layerQuads_.size();
            if (step.quadsEnd > step.quadsFrom) steps_.push_back(step);
            Execute();
            step.quadsFrom = 0;
            if (!atlas_.Place(layer_, piece, u, v)) continue;  // cannot happen: a piece fits an empty atlas
        }
        inkDrawn_.push_back(piece);
        const float x0 = float(piece.x), y0 = float(piece.y), x1 = x0 + piece.w, y1 = y0 + piece.h;
        const float u0 = float(u), v0 = float(v), u1 = u0 + piece.w, v1 = v0 + piece.h;
        const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                     {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (const auto& corner : corners) layerQuads_.insert(layerQuads_.end(), corner, corner + 4);
    }
    step.quadsEnd = layerQuads_.size();
    if (step.quadsEnd > step.quadsFrom) steps_.push_back(step);
}

void GlCanvas::Execute() {
    const int used = atlas_.UsedHeight();
    if (used > 0) {
        if (!atlasTexture_) glGenTextures(1, &atlasTexture_);
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        if (used > atlasTextureHeight_) {
            // Grown in steps, so that a frame with a little more than the last does not make a
            // new texture each time.
            atlasTextureHeight_ = std::max(used, atlasTextureHeight_ + atlasTextureHeight_ / 2);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas_.Width(), atlasTextureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_.Width(), used, GL_RGBA, GL_UNSIGNED_BYTE, atlas_.Pixels());
        // Atlas pixels to texture coordinates; each pixel's centre samples its own texel.
        const float scaleU = 1.0f / atlas_.Width(), scaleV = 1.0f / atlasTextureHeight_;
        for (size_t i = 0; i + 3 < layerQuads_.size(); i += 4) {
            layerQuads_[i + 2] *= scaleU;
            layerQuads_[i + 3] *= scaleV;
        }
    }
    for (const Step& step : steps_) {
        if (step.kind == StepKind::Command) {
            SubmitCommand(frame_.commands[step.command], step.limit);
            continue;
        }
        if (step.kind == StepKind::Background) {
            BatchKey key = frame_.commands[step.command].key;
            key.blend = gfx::SOLIDBLEND;
            key.rgba[3] = 255;
            key.scissor = step.limit;
            ApplyState(key);
            glVertexPointer(2, GL_FLOAT, 0, inkQuads_.data() + step.quadsFrom);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei((step.quadsEnd - step.quadsFrom) / 2));
            continue;
        }
        BatchKey key;
        key.textured = true;
        key.texture = atlasTexture_;
        key.blend = kPremultipliedBlend;
        key.scissor = step.limit;
        ApplyState(key);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), layerQuads_.data() + step.quadsFrom);
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), layerQuads_.data() + step.quadsFrom + 2);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei((step.quadsEnd - step.quadsFrom) / 4));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    steps_.clear();
    layerQuads_.clear();
    inkQuads_.clear();
    atlas_.Clear();
}


void GlCanvas::KeepInk(const std::vector<gfx::Rect>& redrawn, bool whole) {
    if (!copySubBuffer_) {
        // A swapped back buffer holds no picture the next frame can build on.
        inkKnown_ = false;
        inkDrawn_.clear();
        return;
    }
    if (!whole && redrawn.empty() && inkDrawn_.empty()) return;  // a still frame changes nothing
    const bool background = !frame_.commands.empty() && IsBackground(0);
    const unsigned char* colour = background ? frame_.commands[0].key.rgba : nullptr;
    const bool sameBackground = background && std::memcmp(colour, inkBackground_, 3) == 0;
    if (whole || (inkKnown_ && sameBackground)) {
        // What was not drawn again keeps its ink; what was, has this frame's.
        std::vector<gfx::Rect> kept;
        if (!whole) {
            for (const gfx::Rect& r : ink_) {
                std::vector<gfx::Rect> parts{r}, next;
                for (const gfx::Rect& cut : redrawn) {
                    next.clear();
                    for (const gfx::Rect& p : parts) gfx::Subtract(p, cut, next);
                    parts.swap(next);
                }
                kept.insert(kept.end(), parts.begin(), parts.end());
            }
        }
        for (const gfx::Rect& r : inkDrawn_)
            if (r.w > 0 && r.h > 0) kept.push_back(r);
        ink_.swap(kept);
        inkKnown_ = background;
        if (background) std::memcpy(inkBackground_, colour, 3);
    } else {
        inkKnown_ = false;
    }
    inkDrawn_.clear();
}

}  // namespace plat
