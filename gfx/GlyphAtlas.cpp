/*
 * Builds one texture holding every glyph of a font plus its fallback box. Each glyph gets a cell
 * with a one-texel transparent frame, and a skyline packer places the cells. The image height is
 * rounded up to a power of two before coverage is written as alpha over white texels, and each
 * cell's inner area is recorded in normalised coordinates.
 */
#include "gfx/GlyphAtlas.h"

#include <algorithm>

#include "gfx/SkylinePacker.h"

namespace gfx {

namespace {

constexpr int kAtlasWidth = 512;
constexpr int kPadding = 1;

}  // namespace

GlyphAtlas MakeGlyphAtlas(const GlyphFont& font) {
    struct Placement {
        const Glyph* glyph;
        char32_t code;
        bool isFallback;
        int x = 0, y = 0;  // top-left of the padded cell
    };
    std::vector<Placement> places;
    places.reserve(font.glyphs.size() + 1);
    // The fallback goes in last with code 0 and is told apart by its flag, not by its code.
    for (const auto& entry : font.glyphs) places.push_back({&entry.second, entry.first, false});
    places.push_back({&font.fallback, 0, true});

    // The atlas is 512 texels wide unless a padded glyph is wider.
    int width = kAtlasWidth, rows = 0;
    for (const auto& p : places) {
        width = std::max(width, p.glyph->width + 2 * kPadding);
        rows += p.glyph->height + 2 * kPadding;
    }
    // At most one glyph a row: the packer never runs out of rows.
    SkylinePacker packer(width, std::max(rows, 1));
    for (auto& p : places) packer.Place(p.glyph->width + 2 * kPadding, p.glyph->height + 2 * kPadding, p.x, p.y);
    // Rounding the used rows up to a power of two turns 70 rows into a height of 128.
    int height = 1;
    while (height < packer.UsedHeight()) height *= 2;

    GlyphAtlas atlas;
    Image& texels = atlas.texels;
    texels.width = width;
    texels.height = height;
    texels.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    texels.id = Image::NextId();
    for (size_t i = 0; i < texels.rgba.size(); i += 4) texels.rgba[i] = texels.rgba[i + 1] = texels.rgba[i + 2] = 255;
    atlas.smooth = font.Smooth();
    for (const auto& p : places) {
        const Glyph& g = *p.glyph;
        // A glyph whose coverage holds fewer than width × height bytes leaves its cell
        // transparent.
        if (g.coverage.size() >= static_cast<size_t>(g.width) * g.height)
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx) {
                    const size_t at = (static_cast<size_t>(p.y + kPadding + gy) * width + p.x + kPadding + gx) * 4;
                    texels.rgba[at + 3] = g.coverage[static_cast<size_t>(gy) * g.width + gx];
                }
        AtlasCell cell;
        // The coordinates skip the frame: with width 512 and a cell at x 0, a 10-texel glyph spans
        // 1/512 to 11/512.
        cell.u0 = float(p.x + kPadding) / width;
        cell.v0 = float(p.y + kPadding) / height;
        cell.u1 = float(p.x + kPadding + g.width) / width;
        cell.v1 = float(p.y + kPadding + g.height) / height;
        if (p.isFallback)
            atlas.fallback = cell;
        else
            atlas.cells[p.code] = cell;
    }
    return atlas;
}

}  // namespace gfx
