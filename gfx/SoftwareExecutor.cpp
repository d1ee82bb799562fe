/*
 * Plays a frame's drawing plan into a processor-side RGBA back buffer and models the window that
 * shows it. Execute walks the plan's steps in order, clips each to the picture, and sends it to
 * Fill, Layer or Textured, all of which write only to back_. Present then moves back_ into shown_,
 * either by copying the named parts or by swapping the whole picture. Spoil fills a picture with a
 * pattern that stands for content the program never drew, and Damage, the constructor and an
 * unkept swap all use it.
 */
#include "gfx/SoftwareExecutor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/FillRule.h"

namespace gfx {

namespace {

// x * y / 255 rounded to the nearest, as the renderer multiplies 8-bit values.
int Mul255(int x, int y) {
    const int p = x * y + 128;
    return (p + (p >> 8)) >> 8;
}

std::uint8_t* PixelAt(Image& image, int x, int y) { return &image.rgba[(size_t(y) * image.width + x) * 4]; }

// Negative sizes become zero, which gives an empty picture; every pixel starts as black with alpha
// 255.
Image BlackPicture(int width, int height) {
    Image image;
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.rgba.assign(size_t(image.width) * image.height * 4, 0);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// The texel nearest to texture coordinate (u, v).
void Nearest(const Image& texture, float u, float v, std::uint8_t out[4]) {
    const int column = std::clamp(int(std::floor(u * texture.width)), 0, texture.width - 1);
    const int row = std::clamp(int(std::floor(v * texture.height)), 0, texture.height - 1);
    std::memcpy(out, &texture.rgba[(size_t(row) * texture.width + column) * 4], 4);
}

// Between the four texels nearest to texture coordinate (u, v), as the renderer weighs them: the
// position to 1/256 of a texel, the texture's edge repeated beyond it, and each mix rounded to
// the nearest.
void Linear(const Image& texture, float u, float v, std::uint8_t out[4]) {
    // Subtracting 128 measures the position from texel centres; u = 0.5 on size 4 gives 384, so
    // texels 1 and 2 are weighed half and half, and u = 0 gives -128, which clamps both texels to
    // 0.
    auto split = [](float coordinate, int size, int& first, int& second, int& weight) {
        const int fixed = int(std::lround(double(coordinate * float(size)) * 256.0)) - 128;
        weight = fixed & 255;
        first = std::clamp(fixed >> 8, 0, size - 1);
        second = std::clamp((fixed >> 8) + 1, 0, size - 1);
    };
    int x0, x1, wx, y0, y1, wy;
    split(u, texture.width, x0, x1, wx);
    split(v, texture.height, y0, y1, wy);
    auto at = [&](int x, int y, int k) { return int(texture.rgba[(size_t(y) * texture.width + x) * 4 + k]); };
    // Mixes a and b with weight w out of 256, rounded to the nearest.
    auto lerp = [](int a, int b, int w) { return (a * 256 + (b - a) * w + 128) >> 8; };
    for (int k = 0; k < 4; ++k)
        out[k] = std::uint8_t(lerp(lerp(at(x0, y0, k), at(x1, y0, k), wx), lerp(at(x0, y1, k), at(x1, y1, k), wx), wy));
}

}  // namespace

SoftwareExecutor::SoftwareExecutor(int width, int height, bool keepsPicture)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      keepsPicture_(keepsPicture),
      back_(BlackPicture(width, height)),
      shown_(BlackPicture(width, height)) {
    // A new window shows nothing the program drew.
    Spoil(shown_);
}

ExecutorTraits SoftwareExecutor::Traits() const {
    ExecutorTraits traits;
    traits.width = width_;
    traits.height = height_;
    traits.keepsPicture = keepsPicture_;
    // Reports that smoothed lines can be from 1 to 255 pixels wide.
    traits.narrowestLine = 1.0f;
    traits.widestLine = 255.0f;
    return traits;
}

void SoftwareExecutor::Spoil(Image& image) {
    // Counting the spoils makes each call mix in a different value, so a picture spoiled twice
    // does not come back the same; alpha is kept at 255.
    ++spoils_;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const std::uint32_t h = std::uint32_t(i) * 2654435761u + spoils_ * 40503u;
        image.rgba[i] = std::uint8_t(h >> 24);
        image.rgba[i + 1] = std::uint8_t(h >> 16);
        image.rgba[i + 2] = std::uint8_t(h >> 8);
        image.rgba[i + 3] = 255;
    }
}

void SoftwareExecutor::Damage() {
    Spoil(shown_);
    // Damaged() reports this until the next Present clears it.
    damaged_ = true;
}

std::vector<std::uint8_t> SoftwareExecutor::ReadPixels(const Rect& area) {
    const Rect inside = Intersect(area, Rect{0, 0, width_, height_});
    // The result always has area's size; bytes outside the picture stay zero, alpha included, and
    // only the rows of the overlap are copied from back_.
    std::vector<std::uint8_t> rgba(size_t(std::max(area.w, 0)) * std::max(area.h, 0) * 4, 0);
    for (int j = inside.y; j < inside.Bottom(); ++j)
        std::memcpy(&rgba[(size_t(j - area.y) * area.w + (inside.x - area.x)) * 4], PixelAt(back_, inside.x, j),
                    size_t(inside.w) * 4);
    return rgba;
}

void SoftwareExecutor::Present(const std::vector<Rect>& parts) {
    // A kept picture shows only the named parts, each cut to the picture, and back_ stays as it
    // was for the next frame to draw over.
    if (keepsPicture_) {
        for (const Rect& r : parts) {
            const Rect part = Intersect(r, Rect{0, 0, width_, height_});
            for (int j = part.y; j < part.Bottom(); ++j)
                std::memcpy(PixelAt(shown_, part.x, j), PixelAt(back_, part.x, j), size_t(part.w) * 4);
        }
    } else {
        shown_.rgba = back_.rgba;
        // A swapped back buffer holds whatever the driver left there.
        Spoil(back_);
    }
    // Either way the window now shows a drawn frame, so the damage is cleared.
    damaged_ = false;
    ++presented_;
}

void SoftwareExecutor::Execute(const DisplayList& list, const DrawingPlan& plan) {
    for (const Step& step : plan.steps) {
        // Each step's clip is cut to the picture, so no step below writes outside back_.
        const Rect clip = Intersect(step.clip, Rect{0, 0, width_, height_});
        switch (step.kind) {
            case StepKind::Clear: Fill(clip, list.commands[step.command].key.rgba); break;
            case StepKind::Textured: Textured(list, list.commands[step.command], clip); break;
            case StepKind::Layer: Layer(plan, step, clip); break;
            case StepKind::Background:
                // Fills each of the step's background rectangles from `from` up to `end`, each cut
                // to the step's clip, with the command's colour.
                for (size_t i = step.from; i < step.end; ++i)
                    Fill(Intersect(plan.backgroundRects[i], clip), list.commands[step.command].key.rgba);
                break;
        }
    }
}

void SoftwareExecutor::Fill(const Rect& area, const unsigned char rgb[3]) {
    for (int j = area.y; j < area.Bottom(); ++j)
        for (int i = area.x; i < area.Right(); ++i) std::memcpy(PixelAt(back_, i, j), rgb, 3);
}

// A layer's pieces: premultiplied pixels of the atlas, one for one, laid with (1, 1 - source
// alpha).
void SoftwareExecutor::Layer(const DrawingPlan& plan, const Step& step, const Rect& clip) {
    for (size_t q = step.from; q < step.end; ++q) {
        const TexturedQuad& piece = plan.layerQuads[q];
        const Rect r = FilledPixels(piece.at.x0, piece.at.y0, piece.at.x1, piece.at.y1, clip);
        // The offset from a screen pixel to its atlas pixel; pieces are not scaled, so one offset
        // serves the whole piece.
        const int du = int(piece.uv.x0) - int(piece.at.x0), dv = int(piece.uv.y0) - int(piece.at.y0);
        for (int j = r.y; j < r.Bottom(); ++j)
            for (int i = r.x; i < r.Right(); ++i) {
                const std::uint8_t* s = plan.atlas.rgba + (size_t(j + dv) * plan.atlas.width + (i + du)) * 4;
                // A fully transparent atlas pixel leaves the picture unchanged.
                if (s[3] == 0) continue;
                std::uint8_t* p = PixelAt(back_, i, j);
                // Source plus destination times one minus source alpha, capped at 255; with s =
                // (100, 0, 0, 128) over 200, red becomes 100 + Mul255(200, 127) = 100 + 100 = 200.
                for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(std::min(255, s[k] + Mul255(p[k], 255 - s[3])));
            }
    }
}

void SoftwareExecutor::Textured(const DisplayList& list, const Command& c, const Rect& clip) {
    // A command with no texture, or an empty one, draws nothing.
    if (!c.texture || c.texture->Empty()) return;
    const Image& texture = *c.texture;
    for (size_t q = c.texturedFrom; q < c.texturedEnd; ++q) {
        const Quad& at = list.textured[q].at;
        const Quad& uv = list.textured[q].uv;
        const Rect r = FilledPixels(at.x0, at.y0, at.x1, at.y1, clip);
        for (int j = r.y; j < r.Bottom(); ++j) {
            // The texture coordinate at the pixel's centre, interpolated across the quad.
            const float tv = uv.y0 + (float(j) + 0.5f - at.y0) / (at.y1 - at.y0) * (uv.y1 - uv.y0);
            for (int i = r.x; i < r.Right(); ++i) {
                const float tu = uv.x0 + (float(i) + 0.5f - at.x0) / (at.x1 - at.x0) * (uv.x1 - uv.x0);
                // The texel tinted by the colour, alpha-blended.
                std::uint8_t t[4];
                // Smooth commands sample between four texels, and the others take the nearest one.
                if (c.key.smooth) Linear(texture, tu, tv, t);
                else Nearest(texture, tu, tv, t);
                unsigned char tinted[4];
                // The texel is multiplied by the command's colour, alpha included, so the colour's
                // alpha fades the texel as well.
                for (int k = 0; k < 4; ++k) tinted[k] = std::uint8_t(Mul255(t[k], c.key.rgba[k]));
                const int a = tinted[3];
                std::uint8_t* p = PixelAt(back_, i, j);
                for (int k = 0; k < 3; ++k)
                    p[k] = std::uint8_t(std::min(255, Mul255(tinted[k], a) + Mul255(p[k], 255 - a)));
            }
        }
    }
}

}  // namespace gfx
