#pragma once
// A font's glyph images packed into one texture image, for text an executor draws textured (not
// at whole pixels, or not alpha-blended). Each glyph sits in a frame of transparent texels, so
// filtered sampling at its edge blends with nothing from its neighbours; the texels are white
// and carry the coverage as alpha, so the current colour tints them.
//
// Usage: atlas = MakeGlyphAtlas(font, texture) gives the cells (texture coordinates); upload
// atlas.texels (RGBA, a power of two rows high) as texture `texture`.
#include <cstdint>

#include "gfx/Canvas.h"
#include "gfx/FontAtlas.h"
#include "gfx/GlyphFont.h"

namespace gfx {

struct GlyphAtlas {
    FontAtlas cells;
    Image texels;
};

GlyphAtlas MakeGlyphAtlas(const GlyphFont& font, std::uint32_t texture);

}  // namespace gfx
