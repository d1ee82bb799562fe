#pragma once
// A font's glyph images packed into one texture image, for text drawn textured (not at whole
// pixels). Each glyph sits in a frame of transparent texels, so filtered sampling at its edge
// blends with nothing from its neighbours; the texels are white and carry the coverage as alpha,
// so the current colour tints them.
//
// Usage: atlas = MakeGlyphAtlas(font); draw atlas.Cell(c) of atlas.texels (an image with an id of
// its own), filtered when atlas.smooth.
#include <unordered_map>

#include "gfx/Canvas.h"
#include "gfx/GlyphFont.h"

namespace gfx {

// Where one glyph image lies in an atlas, in texture coordinates.
struct AtlasCell {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct GlyphAtlas {
    Image texels;  // a power of two rows high
    bool smooth = false;
    std::unordered_map<char32_t, AtlasCell> cells;
    AtlasCell fallback;
    const AtlasCell& Cell(char32_t c) const {
        auto it = cells.find(c);
        return it != cells.end() ? it->second : fallback;
    }
};

GlyphAtlas MakeGlyphAtlas(const GlyphFont& font);

}  // namespace gfx
