/*
 * Executes drawing plans on the processor into a back picture of RGBA pixels, and at Flip copies
 * it to the shown picture, either only the areas DrawFrame reports (when the picture is kept) or
 * whole. Command steps rasterise their recorded command: axis-aligned rectangles, single pixels
 * and textured rectangles. Background and layer steps fill or lay premultiplied pixels from the
 * plan's quads. Shapes it does not draw (lines, glyph runs, other triangles, unknown textures) are
 * counted in unsupported_. Spoil overwrites a picture with a pattern that changes on each call,
 * standing for contents the program never drew.
 */
#include "gfx/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/FillRule.h"

namespace gfx {

namespace {

// x * y / 255 rounded to the nearest, as the renderer multiplies 8-bit values.
int Mul255(int x, int y) {
    // Rounded: 255 * 255 gives 255, and 128 * 255 gives 128.
    const int p = x * y + 128;
    return (p + (p >> 8)) >> 8;
}

std::uint8_t* PixelAt(Image& image, int x, int y) { return &image.rgba[(size_t(y) * image.width + x) * 4]; }

Image BlackPicture(int width, int height) {
    Image image;
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.rgba.assign(size_t(image.width) * image.height * 4, 0);
    // Alpha is opaque; only colour starts at zero.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// Whether six vertices, `stride` floats apart from `v`, make a rectangle along the axes as the
// recording lays one out (a, b, c, a, c, d).
bool AlongAxes(const float* v, size_t stride) {
    // Only vertices a, b, c and d (0, 1, 2 and 5) are checked, since the other two repeat a and c
    // in that layout.
    const float ax = v[0], ay = v[1], bx = v[stride], by = v[stride + 1], cx = v[2 * stride], cy = v[2 * stride + 1];
    const float dx = v[5 * stride], dy = v[5 * stride + 1];
    return ay == by && bx == cx && cy == dy && dx == ax;
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height, bool keepsPicture)
    : RetainedCanvas(width, height),
      keepsPicture_(keepsPicture),
      back_(BlackPicture(width, height)),
      shown_(BlackPicture(width, height)) {
    // A new window shows nothing the program drew.
    Spoil(shown_);
    // Line widths as the renderer offers them for smoothed lines.
    Planner().SetLineWidthRange(1.0f, 255.0f);
}

void SoftwareCanvas::Spoil(Image& image) {
    ++spoils_;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        // spoils_ enters the pattern, so each call leaves different pixels from the one before.
        const std::uint32_t h = std::uint32_t(i) * 2654435761u + spoils_ * 40503u;
        image.rgba[i] = std::uint8_t(h >> 24);
        image.rgba[i + 1] = std::uint8_t(h >> 16);
        image.rgba[i + 2] = std::uint8_t(h >> 8);
        image.rgba[i + 3] = 255;
    }
}

void SoftwareCanvas::Damage() {
    Spoil(shown_);
    // The next DrawFrame is told of the damage and reports the whole window.
    damaged_ = true;
}

// Every font gets the same member atlas.
const FontAtlas& SoftwareCanvas::FontTextures(const GlyphFont&) { return noFontTextures_; }

void SoftwareCanvas::DrawImageRect(const Image& image, Rect src, float x, float y, float w, float h) {
    // An image whose buffer is shorter than width * height * 4 bytes is not drawn.
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) || w == 0 || h == 0) return;
    src = Intersect(src, Rect{0, 0, image.width, image.height});
    if (src.Empty()) return;
    // Name 1 is the scratch texture of images without an id, drawn at once as the window does.
    std::uint32_t name = 1;
    if (image.id != 0) {
        auto found = names_.find(image.id);
        // Names are handed out from 2 on (names_.size() + 2 before the insert), so they never meet
        // the scratch name 1.
        if (found == names_.end()) found = names_.emplace(image.id, std::uint32_t(names_.size() + 2)).first;
        name = found->second;
    }
    // An image with an id is copied only the first time its name is seen; one without an id
    // overwrites the scratch texture each time.
    if (image.id == 0 || !textures_.count(name)) textures_[name] = image;
    BeginTextured(name, false);
    const float iw = float(image.width), ih = float(image.height);
    // The quad spans (x, y) to (x + w, y + h); a source at x 16, w 16 in a 64-wide image gives u
    // 0.25 to 0.5.
    AddTexturedQuad(x, y, 0, 0, w, h, src.x / iw, src.y / ih, (src.x + src.w) / iw, (src.y + src.h) / ih);
    // Drawn now, before a later image without an id replaces the scratch texture.
    if (image.id == 0) SubmitNow();
}

Image SoftwareCanvas::GrabPixmap(int x, int y, int w, int h) {
    // Recorded drawing reaches back_ first, so the grab sees it.
    SubmitNow();
    Image image;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return image;
    image = BlackPicture(w, h);
    image.id = Image::NextId();
    // Only the part inside the window is copied; the rest stays black from BlackPicture.
    const Rect inside = Intersect(Rect{x, y, w, h}, Whole());
    for (int j = inside.y; j < inside.Bottom(); ++j)
        std::memcpy(PixelAt(image, inside.x - x, j - y), PixelAt(back_, inside.x, j), size_t(inside.w) * 4);
    return image;
}

void SoftwareCanvas::Flip(int) {
    bool present = false;
    // With damage, DrawFrame reports the whole window.
    const std::vector<Rect> shown = DrawFrame(damaged_, present);
    if (!present) return;
    if (keepsPicture_) {
        // Only the reported areas are copied, and each is kept for TakeShownAreas.
        for (const Rect& r : shown) {
            const Rect part = Intersect(r, Whole());
            for (int j = part.y; j < part.Bottom(); ++j)
                std::memcpy(PixelAt(shown_, part.x, j), PixelAt(back_, part.x, j), size_t(part.w) * 4);
            if (!part.Empty()) shownAreas_.push_back(part);
        }
        // Nobody took them for a while: the whole picture says the same in one.
        if (shownAreas_.size() > 64) shownAreas_.assign(1, Whole());
    } else {
        shown_.rgba = back_.rgba;
        shownAreas_.assign(1, Whole());
        // A swapped back buffer holds whatever the driver left there.
        Spoil(back_);
    }
    damaged_ = false;
    ++presented_;
}

bool SoftwareCanvas::RepeatFrame(int) {
    // After damage without a kept picture there is nothing valid to show again; with a kept
    // picture back_ repairs shown_ whole.
    if (!CanRepeatFrame() || (damaged_ && !keepsPicture_)) return false;
    if (damaged_) {
        shown_.rgba = back_.rgba;
        shownAreas_.assign(1, Whole());
    }
    damaged_ = false;
    return true;
}

std::vector<Rect> SoftwareCanvas::TakeShownAreas() {
    std::vector<Rect> areas;
    // The swap leaves shownAreas_ empty for the next frames.
    areas.swap(shownAreas_);
    return areas;
}

void SoftwareCanvas::Blend(int x, int y, const unsigned char rgba[4], int mode) {
    std::uint8_t* p = PixelAt(back_, x, y);
    const int a = rgba[3];
    switch (mode) {
        case MASKBLEND:
            // Alpha only decides: below 128 the pixel is left, otherwise the colour replaces it.
            if (a < 128) return;
            std::memcpy(p, rgba, 3);
            return;
        case ALPHABLEND:
            // Colour times alpha plus the old value times its complement; capped at 255 since each
            // product is rounded on its own.
            for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(std::min(255, Mul255(rgba[k], a) + Mul255(p[k], 255 - a)));
            return;
        case LIGHTBLEND:
            // Adds the colour scaled by alpha to what is there, capped at 255.
            for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(std::min(255, Mul255(rgba[k], a) + p[k]));
            return;
        case SHADEBLEND:
            // Multiplies the colour into what is there, ignoring alpha.
            for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(Mul255(rgba[k], p[k]));
            return;
        default:  // SOLIDBLEND and unknown modes: the colour replaces what is there
            std::memcpy(p, rgba, 3);
            return;
    }
}

void SoftwareCanvas::Execute(const DisplayList& list, DrawingPlan& plan) {
    const LayerAtlas& atlas = *plan.atlas;
    for (const Step& step : plan.steps) {
        if (step.kind == StepKind::Command) {
            // A command step draws the recorded command, cut to the step's limit.
            Run(list, list.commands[step.command], step.limit);
            continue;
        }
        const Rect clip = Intersect(step.limit, Whole());
        if (step.kind == StepKind::Background) {
            const unsigned char* rgb = list.commands[step.command].key.rgba;
            // Each quad is 12 floats, six vertices of x and y; corners a (v[0], v[1]) and c (v[4],
            // v[5]) give its rectangle, filled with the command's colour and no blending.
            for (size_t q = step.quadsFrom; q + 12 <= step.quadsEnd; q += 12) {
                const float* v = &plan.inkQuads[q];
                const Rect r = FilledPixels(v[0], v[1], v[4], v[5], clip);
                for (int j = r.y; j < r.Bottom(); ++j)
                    for (int i = r.x; i < r.Right(); ++i) std::memcpy(PixelAt(back_, i, j), rgb, 3);
            }
            continue;
        }
        // A layer's pieces: premultiplied pixels of the atlas, one for one, laid with
        // (1, 1 - source alpha).
        for (size_t q = step.quadsFrom; q + 24 <= step.quadsEnd; q += 24) {
            // Each quad is 24 floats, six vertices of x, y, u and v; u and v of corner a are atlas
            // pixels, so du and dv move a window pixel to its atlas pixel.
            const float* v = &plan.layerQuads[q];
            const Rect r = FilledPixels(v[0], v[1], v[8], v[9], clip);
            const int du = int(v[2]) - int(v[0]), dv = int(v[3]) - int(v[1]);
            for (int j = r.y; j < r.Bottom(); ++j)
                for (int i = r.x; i < r.Right(); ++i) {
                    const std::uint8_t* s = atlas.Pixels() + (size_t(j + dv) * atlas.Width() + (i + du)) * 4;
                    // Fully transparent layer pixels leave back_ as it is.
                    if (s[3] == 0) continue;
                    std::uint8_t* p = PixelAt(back_, i, j);
                    // Premultiplied source plus the old value times one minus the source alpha.
                    for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(std::min(255, s[k] + Mul255(p[k], 255 - s[3])));
                }
        }
    }
}

void SoftwareCanvas::Run(const DisplayList& list, const Command& c, const Rect& limit) {
    // A command draws only inside its scissor, the step's limit and the window.
    const Rect clip = Intersect(Intersect(c.key.scissor, limit), Whole());
    if (clip.Empty()) return;
    // A clear sets the colour over the clip, whatever the blend mode.
    if (c.clear) {
        for (int j = clip.y; j < clip.Bottom(); ++j)
            for (int i = clip.x; i < clip.Right(); ++i) std::memcpy(PixelAt(back_, i, j), c.key.rgba, 3);
        return;
    }
    bool unsupported = false;
    // Within a command, textured quads are drawn first, then triangles, then pixels.
    if (c.texturedEnd > c.texturedFrom) Textured(list, c, clip);
    for (size_t q = c.triangleFrom; q + 12 <= c.triangleEnd; q += 12) {
        const float* v = &list.triangles[q];
        // Triangles that do not form an axis-aligned rectangle are skipped and counted.
        if (!AlongAxes(v, 2)) {
            unsupported = true;
            continue;
        }
        const Rect r = FilledPixels(v[0], v[1], v[4], v[5], clip);
        for (int j = r.y; j < r.Bottom(); ++j)
            for (int i = r.x; i < r.Right(); ++i) Blend(i, j, c.key.rgba, c.key.blend);
    }
    // Pixels are x, y pairs; those outside the clip are skipped.
    for (size_t k = c.pixelFrom; k + 1 < c.pixelEnd; k += 2) {
        const int i = int(list.pixels[k]), j = int(list.pixels[k + 1]);
        if (Contains(clip, i, j)) Blend(i, j, c.key.rgba, c.key.blend);
    }
    // Lines and glyphs are not drawn here; the command counts once as unsupported.
    if (c.lineEnd > c.lineFrom || c.glyphEnd > c.glyphFrom) unsupported = true;
    if (unsupported) ++unsupported_;
}

void SoftwareCanvas::Textured(const DisplayList& list, const Command& c, const Rect& clip) {
    auto found = textures_.find(c.key.texture);
    // A texture never handed to DrawImageRect is counted and its quads skipped.
    if (found == textures_.end()) {
        ++unsupported_;
        return;
    }
    const Image& texture = found->second;
    // Glyphs keep their shapes without blending (see the OpenGL executor).
    const int mode = c.key.glyphs && c.key.blend == SOLIDBLEND ? MASKBLEND : c.key.blend;
    for (size_t q = c.texturedFrom; q + 24 <= c.texturedEnd; q += 24) {
        const float* v = &list.textured[q];
        if (!AlongAxes(v, 4)) {
            ++unsupported_;
            continue;
        }
        // Corner a holds x, y, u, v at v[0..3], and corner c at v[8..11].
        const float x0 = v[0], y0 = v[1], u0 = v[2], v0 = v[3], x1 = v[8], y1 = v[9], u1 = v[10], v1 = v[11];
        const Rect r = FilledPixels(x0, y0, x1, y1, clip);
        for (int j = r.y; j < r.Bottom(); ++j) {
            // The texel nearest to the pixel's centre, its coordinate interpolated across the quad.
            const float tv = v0 + (float(j) + 0.5f - y0) / (y1 - y0) * (v1 - v0);
            // Texture coordinate to texel row, clamped to the image: v 0 to 1 over rows 10 to 20
            // and height 5 gives row 1 for pixel row 12 (tv 0.25).
            const int row = std::clamp(int(std::floor(tv * texture.height)), 0, texture.height - 1);
            for (int i = r.x; i < r.Right(); ++i) {
                const float tu = u0 + (float(i) + 0.5f - x0) / (x1 - x0) * (u1 - u0);
                const int column = std::clamp(int(std::floor(tu * texture.width)), 0, texture.width - 1);
                const std::uint8_t* t = &texture.rgba[(size_t(row) * texture.width + column) * 4];
                // The texel tinted by the colour.
                const unsigned char tinted[4] = {std::uint8_t(Mul255(t[0], c.key.rgba[0])),
                                                 std::uint8_t(Mul255(t[1], c.key.rgba[1])),
                                                 std::uint8_t(Mul255(t[2], c.key.rgba[2])),
                                                 std::uint8_t(Mul255(t[3], c.key.rgba[3]))};
                // The tinted texel goes through the command's blend mode, or the mask mode chosen
                // above for glyphs.
                Blend(i, j, tinted, mode);
            }
        }
    }
}

}  // namespace gfx
