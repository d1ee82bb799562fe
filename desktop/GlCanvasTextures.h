#pragma once
// The OpenGL textures behind GlCanvas: one glyph atlas per font and one texture per image, made
// on first use and kept while their font or image may still be drawn.
#include <GL/gl.h>

#include <cstdint>
#include <unordered_map>

#include "gfx/Canvas.h"
#include "gfx/FontAtlas.h"
#include "gfx/GlyphFont.h"

namespace plat {


class GlCanvasTextures {
public:
    GlCanvasTextures() = default;
    ~GlCanvasTextures();
    GlCanvasTextures(const GlCanvasTextures&) = delete;
    GlCanvasTextures& operator=(const GlCanvasTextures&) = delete;

    // The atlas of a font, built the first time the font is drawn.
    const gfx::FontAtlas& Atlas(const gfx::GlyphFont& font);
    // The texture of an image, uploaded the first time it is drawn. An image without an id is
    // uploaded into a scratch texture on every call, so the caller must draw it at once.
    GLuint Texture(const gfx::Image& image);
    // Image textures are dropped when this many pile up; callers draw what they hold first.
    bool ImageCacheFull() const { return images_.size() >= kMaxImages; }
    void DropImages();

private:
    static constexpr size_t kMaxImages = 512;
    std::unordered_map<std::uint64_t, gfx::FontAtlas> atlases_;
    std::unordered_map<std::uint64_t, GLuint> images_;
    GLuint scratch_ = 0;
};

}  // namespace plat
