#pragma once
// Where each glyph of a font lies in one texture, for text the executor draws textured (text not
// at whole pixels, or not alpha-blended). The executor builds it; the recording only reads it.
#include <cstdint>
#include <unordered_map>

namespace gfx {

// Where one glyph image lies in an atlas, in texture coordinates.
struct AtlasCell {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct FontAtlas {
    std::uint32_t texture = 0;  // the executor's name for it
    bool smooth = false;
    std::unordered_map<char32_t, AtlasCell> cells;
    AtlasCell fallback;
    const AtlasCell& Cell(char32_t c) const {
        auto it = cells.find(c);
        return it != cells.end() ? it->second : fallback;
    }
};

}  // namespace gfx
