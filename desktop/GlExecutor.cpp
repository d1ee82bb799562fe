/*
 * Carries out a drawing plan on a fixed-function OpenGL context, recording the window's size and
 * back-buffer keeping in traits_ at construction. Execute first uploads the plan's atlas pixels,
 * then walks the steps in order, skipping those with an empty clip; steps set scissor, colour and
 * blending through setters that make a GL call only when the value differs from the cached one,
 * once stateKnown_ is true. Textured commands and layers become two triangles per quad in
 * texturedScratch_, backgrounds six vertices per rectangle in backgroundScratch_, drawn as
 * client-side arrays. ReadPixels returns a region of the back buffer with rows top to bottom.
 */
#include "desktop/GlExecutor.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// The two triangles of a quad, a b c and a c d, from its corners a = (x0, y0) to c = (x1, y1).
void AddTriangles(std::vector<gfx::TexturedVertex>& out, const gfx::Quad& at, const gfx::Quad& uv) {
    const gfx::TexturedVertex a{at.x0, at.y0, uv.x0, uv.y0}, b{at.x1, at.y0, uv.x1, uv.y0};
    const gfx::TexturedVertex c{at.x1, at.y1, uv.x1, uv.y1}, d{at.x0, at.y1, uv.x0, uv.y1};
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

GlExecutor::GlExecutor(Window& window) : window_(window) {
    traits_.width = window.Width();
    traits_.height = window.Height();
    traits_.keepsPicture = window.KeepsBackBuffer();
    glViewport(0, 0, traits_.width, traits_.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, traits_.width, traits_.height, 0, -1, 1);  // y downward, one unit per pixel
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnable(GL_SCISSOR_TEST);
    // GL_MODULATE multiplies each texel by the current colour: textured commands are tinted by
    // their colour, and layers are drawn with white so their texels pass unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The vertex array stays enabled for every draw; only the texture-coordinate array is switched
    // on and off around textured draws.
    glEnableClientState(GL_VERTEX_ARRAY);
    // The processor draws the lines, with the widths the renderer would give smoothed lines.
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_SMOOTH_LINE_WIDTH_RANGE, range);
    traits_.narrowestLine = range[0];
    traits_.widestLine = range[1];

    // The first frame starts black rather than with whatever the driver left in the buffer.
    SetScissor(gfx::Rect{0, 0, traits_.width, traits_.height});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

GlExecutor::~GlExecutor() {
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

// ---------------- state ----------------

void GlExecutor::SetScissor(const gfx::Rect& r) {
    if (stateKnown_ && scissor_ == r) return;
    scissor_ = r;
    // OpenGL counts rows from the bottom of the window.
    glScissor(r.x, traits_.height - (r.y + r.h), r.w, r.h);
}

void GlExecutor::SetColor(const unsigned char rgba[4]) {
    if (stateKnown_ && std::memcmp(rgba_, rgba, 4) == 0) return;
    std::memcpy(rgba_, rgba, 4);
    glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void GlExecutor::SetBlending(Blending blending) {
    if (stateKnown_ && blending_ == blending) return;
    blending_ = blending;
    switch (blending) {
        case Blending::Replace: glDisable(GL_BLEND); break;
        case Blending::Alpha:
            // The framebuffer's own alpha is accumulated separately so that it stays opaque.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blending::Premultiplied:
            // The layers' pixels are premultiplied.
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

// ---------------- the plan ----------------

void GlExecutor::Execute(const gfx::DisplayList& list, const gfx::DrawingPlan& plan) {
    UploadAtlas(plan.atlas);
    for (const gfx::Step& step : plan.steps) {
        if (step.clip.Empty()) continue;
        // Each kind of step sets all the state it depends on; the first step sets all of it.
        switch (step.kind) {
            case gfx::StepKind::Clear: {
                SetScissor(step.clip);
                const unsigned char* c = list.commands[step.command].key.rgba;
                // The clear colour's alpha is set to 1 whatever the command's alpha, so the
                // cleared area stays opaque.
                glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                break;
            }
            case gfx::StepKind::Textured:
                SetScissor(step.clip);
                SetColor(list.commands[step.command].key.rgba);
                SetBlending(Blending::Alpha);
                // Set only after all three setters have run, so from here on a setter skips its GL
                // call when its cached value already matches.
                stateKnown_ = true;
                DrawTextured(list, list.commands[step.command]);
                break;
            case gfx::StepKind::Layer:
                DrawLayer(plan, step);
                break;
            case gfx::StepKind::Background:
                DrawBackground(list, plan, step);
                break;
        }
    }
}

void GlExecutor::UploadAtlas(const gfx::AtlasPixels& atlas) {
    if (atlas.height <= 0 || !atlas.rgba) return;
    if (!atlasTexture_) glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    if (atlas.height > atlasTextureHeight_) {
        // Grown in steps, so that a frame with a little more than the last does not make a new
        // texture each time.
        atlasTextureHeight_ = std::max(atlas.height, atlasTextureHeight_ + atlasTextureHeight_ / 2);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Allocated without data; only the used rows are filled below, so rows past atlas.height
        // keep older content or are undefined.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width, atlasTextureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RGBA, GL_UNSIGNED_BYTE, atlas.rgba);
}

void GlExecutor::DrawTextured(const gfx::DisplayList& list, const gfx::Command& c) {
    // A command without a texture or without quads draws nothing; this also keeps texturedScratch_
    // from being empty when DrawTexturedScratch takes its first element.
    if (!c.texture || c.texturedEnd <= c.texturedFrom) return;
    texturedScratch_.clear();
    for (size_t q = c.texturedFrom; q < c.texturedEnd; ++q) AddTriangles(texturedScratch_, list.textured[q].at, list.textured[q].uv);
    DrawTexturedScratch(textures_.Texture(*c.texture, c.key.smooth));
}

void GlExecutor::DrawLayer(const gfx::DrawingPlan& plan, const gfx::Step& step) {
    if (step.end <= step.from || !atlasTexture_) return;
    static const unsigned char kWhite[4] = {255, 255, 255, 255};
    SetScissor(step.clip);
    SetColor(kWhite);
    SetBlending(Blending::Premultiplied);
    stateKnown_ = true;
    // Atlas pixels to texture coordinates, in a copy: each pixel's centre samples its own texel.
    const float scaleU = 1.0f / plan.atlas.width, scaleV = 1.0f / atlasTextureHeight_;
    texturedScratch_.clear();
    for (size_t q = step.from; q < step.end; ++q) {
        const gfx::Quad& uv = plan.layerQuads[q].uv;
        AddTriangles(texturedScratch_, plan.layerQuads[q].at,
                     gfx::Quad{uv.x0 * scaleU, uv.y0 * scaleV, uv.x1 * scaleU, uv.y1 * scaleV});
    }
    DrawTexturedScratch(atlasTexture_);
}

void GlExecutor::DrawTexturedScratch(GLuint texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Each TexturedVertex holds x, y followed by its texture coordinates, so both arrays share the
    // stride of one vertex and the coordinates start two floats in.
    const float* v = &texturedScratch_[0].x;
    glVertexPointer(2, GL_FLOAT, sizeof(gfx::TexturedVertex), v);
    glTexCoordPointer(2, GL_FLOAT, sizeof(gfx::TexturedVertex), v + 2);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(texturedScratch_.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

void GlExecutor::DrawBackground(const gfx::DisplayList& list, const gfx::DrawingPlan& plan, const gfx::Step& step) {
    if (step.end <= step.from) return;
    const unsigned char* c = list.commands[step.command].key.rgba;
    const unsigned char opaque[4] = {c[0], c[1], c[2], 255};
    SetScissor(step.clip);
    SetColor(opaque);
    SetBlending(Blending::Replace);
    stateKnown_ = true;
    backgroundScratch_.clear();
    for (size_t i = step.from; i < step.end; ++i) {
        const gfx::Rect& r = plan.backgroundRects[i];
        // A rectangle (10, 20, 30, 40) gives corners 10,20 and 40,60 and the triangles
        // (10,20)(40,20)(40,60) and (10,20)(40,60)(10,60): twelve floats, six vertices.
        const float x0 = float(r.x), y0 = float(r.y), x1 = x0 + r.w, y1 = y0 + r.h;
        backgroundScratch_.insert(backgroundScratch_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    glVertexPointer(2, GL_FLOAT, 0, backgroundScratch_.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(backgroundScratch_.size() / 2));
}

// ---------------- reading ----------------

std::vector<std::uint8_t> GlExecutor::ReadPixels(const gfx::Rect& area) {
    const size_t row = static_cast<size_t>(std::max(area.w, 0)) * 4;
    std::vector<std::uint8_t> rgba(row * std::max(area.h, 0));
    if (rgba.empty()) return rgba;
    std::vector<std::uint8_t> rows(rgba.size());
    glReadBuffer(GL_BACK);
    // Alignment 1 packs rows at exactly width times four bytes, which the row copy below relies
    // on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL's y is measured from the bottom: with height 500, area y 10 and h 20, the read starts at
    // row 470.
    glReadPixels(area.x, traits_.height - (area.y + area.h), area.w, area.h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run bottom to top.
    for (int r = 0; r < area.h; ++r) std::memcpy(&rgba[r * row], &rows[(area.h - 1 - r) * row], row);
    return rgba;
}

}  // namespace plat
