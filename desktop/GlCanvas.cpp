#include "desktop/GlCanvas.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/Rect.h"

namespace plat {

namespace {

// The layers' blending (not one of the Blend modes): their pixels are premultiplied.
constexpr int kPremultipliedBlend = -1;

// A grab larger than this on either side is refused rather than allocated.
constexpr int kMaxGrabSide = 16384;

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

GlCanvas::GlCanvas(Window& window, Clock& clock, int refreshHz)
    : gfx::RetainedCanvas(window.Width(), window.Height()), window_(window), pacer_(clock, refreshHz) {
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, Width(), Height(), 0, -1, 1);  // y downward, one unit per pixel
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_LINE_SMOOTH);
    glPointSize(1);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_SMOOTH_LINE_WIDTH_RANGE, range);
    Planner().SetLineWidthRange(range[0], range[1]);

    // The first frame starts black rather than with whatever the driver left in the buffer.
    SetScissor(gfx::Rect{0, 0, Width(), Height()});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

GlCanvas::~GlCanvas() {
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

// ---------------- state ----------------

void GlCanvas::SetScissor(const gfx::Rect& r) {
    // OpenGL counts rows from the bottom of the window.
    glScissor(r.x, Height() - (r.y + r.h), r.w, r.h);
}

void GlCanvas::ApplyState(const gfx::BatchKey& key) {
    const bool known = stateKnown_;
    const gfx::BatchKey was = applied_;
    stateKnown_ = true;
    applied_ = key;
    if (!known || !(was.scissor == key.scissor)) SetScissor(key.scissor);
    if (!known || std::memcmp(was.rgba, key.rgba, 4) != 0) glColor4ub(key.rgba[0], key.rgba[1], key.rgba[2], key.rgba[3]);
    if (!known || was.lineWidth != key.lineWidth) glLineWidth(Planner().LineWidth(key.lineWidth));
    if (known && was.blend == key.blend && was.glyphs == key.glyphs) return;

    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    int blend = key.blend;
    // Without blending a glyph would be drawn as its whole box; it keeps its shape as a mask.
    if (key.glyphs && blend == gfx::SOLIDBLEND) blend = gfx::MASKBLEND;
    switch (blend) {
        case gfx::MASKBLEND:
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GEQUAL, 0.5f);
            break;
        case gfx::ALPHABLEND:
            // The framebuffer's own alpha is accumulated separately so that it stays opaque.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case kPremultipliedBlend:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case gfx::LIGHTBLEND:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case gfx::SHADEBLEND:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
        default:  // SOLIDBLEND and unknown modes: the colour replaces what is there
            break;
    }
}

// Within one batch every call has the same colour, alpha, blend and clip. Drawing the same
// colour in any order gives the same pixels under each blend mode (each pixel ends as that
// colour mixed with what was there by the product of the coverages), so the rectangles of a
// batch are drawn before its lines without changing the picture.
void GlCanvas::SubmitCommand(const gfx::DisplayList& list, const gfx::Command& c, const gfx::Rect& limit) {
    gfx::BatchKey key = c.key;
    key.scissor = gfx::Intersect(key.scissor, limit);
    if (key.scissor.w <= 0 || key.scissor.h <= 0) return;
    if (c.clear) {
        if (!stateKnown_ || !(applied_.scissor == key.scissor)) SetScissor(key.scissor);
        applied_.scissor = key.scissor;
        glClearColor(key.rgba[0] / 255.0f, key.rgba[1] / 255.0f, key.rgba[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    ApplyState(key);
    if (c.texturedEnd > c.texturedFrom) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, c.key.texture);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        const float* v = list.textured.data() + c.texturedFrom;
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), v);
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), v + 2);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((c.texturedEnd - c.texturedFrom) / 4));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    if (c.triangleEnd > c.triangleFrom) {
        glVertexPointer(2, GL_FLOAT, 0, list.triangles.data() + c.triangleFrom);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((c.triangleEnd - c.triangleFrom) / 2));
    }
    if (c.pixelEnd > c.pixelFrom) {
        // A one-pixel point that is not smoothed lights exactly the pixel its centre lies in, at
        // full strength: the same as a 1-by-1 rectangle there, for one vertex instead of six.
        pixelQuads_.resize(c.pixelEnd - c.pixelFrom);
        for (size_t i = c.pixelFrom; i < c.pixelEnd; ++i) pixelQuads_[i - c.pixelFrom] = list.pixels[i] + 0.5f;
        glVertexPointer(2, GL_FLOAT, 0, pixelQuads_.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(pixelQuads_.size() / 2));
    }
    if (c.lineEnd > c.lineFrom) {
        glVertexPointer(2, GL_FLOAT, 0, list.lines.data() + c.lineFrom);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>((c.lineEnd - c.lineFrom) / 2));
    }
}

void GlCanvas::DrawImageRect(const gfx::Image& image, gfx::Rect src, float x, float y, float w, float h) {
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return;
    if (!Finite(x, y) || !Finite(w, h) || w == 0 || h == 0) return;
    src = gfx::Intersect(src, gfx::Rect{0, 0, image.width, image.height});
    if (src.w <= 0 || src.h <= 0) return;
    if (textures_.ImageCacheFull()) {
        SubmitNow();
        textures_.DropImages();
        // The recording of the last frame names textures that are gone, and their names may
        // come back for other images: the next frame cannot be compared with it either.
        ForceWholeFrames(2);
    }
    BeginTextured(textures_.Texture(image), false);
    const float iw = float(image.width), ih = float(image.height);
    AddTexturedQuad(x, y, 0, 0, w, h, src.x / iw, src.y / ih, (src.x + src.w) / iw, (src.y + src.h) / ih);
    // An image without an id lives in a scratch texture that the next such image overwrites:
    // it is drawn at once, and a recording cannot tell its content.
    if (image.id == 0) SubmitNow();
}

gfx::Image GlCanvas::GrabPixmap(int x, int y, int w, int h) {
    // The back buffer must hold this frame as drawn so far, not an older one.
    SubmitNow();
    gfx::Image image;
    if (w <= 0 || h <= 0 || w > kMaxGrabSide || h > kMaxGrabSide) return image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    image.id = gfx::Image::NextId();
    const gfx::Rect inside = gfx::Intersect(gfx::Rect{x, y, w, h}, gfx::Rect{0, 0, Width(), Height()});
    if (inside.w > 0) {
        std::vector<std::uint8_t> rows(static_cast<size_t>(inside.w) * inside.h * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(inside.x, Height() - (inside.y + inside.h), inside.w, inside.h, GL_RGBA, GL_UNSIGNED_BYTE,
                     rows.data());
        // OpenGL's rows run bottom to top.
        for (int r = 0; r < inside.h; ++r) {
            const std::uint8_t* from = &rows[static_cast<size_t>(inside.h - 1 - r) * inside.w * 4];
            std::uint8_t* to = &image.rgba[(static_cast<size_t>(inside.y - y + r) * w + (inside.x - x)) * 4];
            std::memcpy(to, from, static_cast<size_t>(inside.w) * 4);
        }
    }
    // The window has no transparency: what was read is what is seen.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

void GlCanvas::Flip(int sync) {
    bool present = false;
    const std::vector<gfx::Rect> shown = DrawFrame(window_.Damaged(), present);
    if (sync == -1) pacer_.Pace();
    if (present) window_.Present(shown);
}

bool GlCanvas::RepeatFrame(int sync) {
    if (!CanRepeatFrame()) return false;
    // A window that lost its content gets it back from the kept back buffer; a swapped one has
    // nothing kept to show, so the frame is drawn again.
    const bool damaged = window_.Damaged();
    if (damaged && !window_.KeepsBackBuffer()) return false;
    if (sync == -1) pacer_.Pace();
    if (damaged) window_.Present({Whole()});
    return true;
}

const gfx::FontAtlas& GlCanvas::FontTextures(const gfx::GlyphFont& font) { return textures_.Atlas(font); }

void GlCanvas::Execute(const gfx::DisplayList& list, gfx::DrawingPlan& plan) {
    const gfx::LayerAtlas& atlas = *plan.atlas;
    const int used = atlas.UsedHeight();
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
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.Width(), atlasTextureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.Width(), used, GL_RGBA, GL_UNSIGNED_BYTE, atlas.Pixels());
        // Atlas pixels to texture coordinates; each pixel's centre samples its own texel.
        const float scaleU = 1.0f / atlas.Width(), scaleV = 1.0f / atlasTextureHeight_;
        for (size_t i = 0; i + 3 < plan.layerQuads.size(); i += 4) {
            plan.layerQuads[i + 2] *= scaleU;
            plan.layerQuads[i + 3] *= scaleV;
        }
    }
    for (const gfx::Step& step : plan.steps) {
        if (step.kind == gfx::StepKind::Command) {
            SubmitCommand(list, list.commands[step.command], step.limit);
            continue;
        }
        if (step.kind == gfx::StepKind::Background) {
            gfx::BatchKey key = list.commands[step.command].key;
            key.blend = gfx::SOLIDBLEND;
            key.rgba[3] = 255;
            key.scissor = step.limit;
            ApplyState(key);
            glVertexPointer(2, GL_FLOAT, 0, plan.inkQuads.data() + step.quadsFrom);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei((step.quadsEnd - step.quadsFrom) / 2));
            continue;
        }
        gfx::BatchKey key;
        key.textured = true;
        key.texture = atlasTexture_;
        key.blend = kPremultipliedBlend;
        key.scissor = step.limit;
        ApplyState(key);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), plan.layerQuads.data() + step.quadsFrom);
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), plan.layerQuads.data() + step.quadsFrom + 2);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei((step.quadsEnd - step.quadsFrom) / 4));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
}

}  // namespace plat
