#pragma once
// The OpenGL textures of the images a plan draws (skin images, fonts' glyph textures), uploaded
// the first time an image is drawn and kept by its id while few enough pile up.
#include <GL/gl.h>

#include <cstdint>
#include <unordered_map>

#include "gfx/Canvas.h"

namespace plat {

class GlTextures {
public:
    GlTextures() = default;
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The texture of an image, sampled filtered (`smooth`: a smooth font's glyphs, with mipmaps)
    // or by nearest texel, as it was the first time (an id names one image, sampled one way).
    // When too many are kept, all are dropped first: what was drawn with them is drawn already.
    GLuint Texture(const gfx::Image& image, bool smooth);

private:
    static constexpr size_t kMaxTextures = 512;
    void DropAll();
    std::unordered_map<std::uint64_t, GLuint> textures_;
};

}  // namespace plat
