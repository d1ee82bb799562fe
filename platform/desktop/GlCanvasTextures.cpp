#include "platform/desktop/GlCanvasTextures.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

constexpr int kAtlasWidth = 512;
// Every glyph image sits in a frame of transparent texels, so filtered sampling at its edge
// blends with nothing from its neighbours.
constexpr int kPadding = 1;

void SetFilter(bool smooth) {
    if (smooth) {
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

struct Placement {
    const gfx::Glyph* glyph;
    char32_t code;  // unused for the fallback
    bool isFallback;
    int x = 0, y = 0;  // top-left of the padded cell
};

}  // namespace

GlCanvasTextures::~GlCanvasTextures() {
    for (auto& entry : atlases_) glDeleteTextures(1, &entry.second.texture);
    DropImages();
    if (scratch_) glDeleteTextures(1, &scratch_);
}

const gfx::FontAtlas& GlCanvasTextures::Atlas(const gfx::GlyphFont& font) {
    auto found = atlases_.find(font.Id());
    if (found != atlases_.end()) return found->second;

    std::vector<Placement> places;
    places.reserve(font.glyphs.size() + 1);
    for (const auto& entry : font.glyphs) places.push_back({&entry.second, entry.first, false});
    places.push_back({&font.fallback, 0, true});

    // Shelf packing in code order: rows of cells left to right, a new row when one is full.
    int width = kAtlasWidth;
    for (const auto& p : places) width = std::max(width, p.glyph->width + 2 * kPadding);
    int x = 0, y = 0, rowHeight = 0;
    for (auto& p : places) {
        const int w = p.glyph->width + 2 * kPadding, h = p.glyph->height + 2 * kPadding;
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    int height = 1;
    while (height < y + rowHeight) height *= 2;

    // White texels carrying the coverage as alpha: the current colour tints them.
    std::vector<std::uint8_t> texels(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < texels.size(); i += 4) texels[i] = texels[i + 1] = texels[i + 2] = 255;
    gfx::FontAtlas atlas;
    atlas.smooth = font.Smooth();
    for (const auto& p : places) {
        const gfx::Glyph& g = *p.glyph;
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const size_t at = (static_cast<size_t>(p.y + kPadding + gy) * width + p.x + kPadding + gx) * 4;
                texels[at + 3] = g.coverage[static_cast<size_t>(gy) * g.width + gx];
            }
        gfx::AtlasCell cell;
        cell.u0 = float(p.x + kPadding) / width;
        cell.v0 = float(p.y + kPadding) / height;
        cell.u1 = float(p.x + kPadding + g.width) / width;
        cell.v1 = float(p.y + kPadding + g.height) / height;
        if (p.isFallback)
            atlas.fallback = cell;
        else
            atlas.cells[p.code] = cell;
    }

    glGenTextures(1, &atlas.texture);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    SetFilter(atlas.smooth);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return atlases_.emplace(font.Id(), std::move(atlas)).first->second;
}

GLuint GlCanvasTextures::Texture(const gfx::Image& image) {
    GLuint texture = 0;
    if (image.id != 0) {
        auto found = images_.find(image.id);
        if (found != images_.end()) return found->second;
        glGenTextures(1, &texture);
        images_[image.id] = texture;
    } else {
        if (!scratch_) glGenTextures(1, &scratch_);
        texture = scratch_;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Skin images are drawn pixel for pixel, and nine-slice pieces are cut from one image: the
    // nearest texel keeps a piece's edge from taking colour from its neighbour.
    SetFilter(false);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    return texture;
}

void GlCanvasTextures::DropImages() {
    for (auto& entry : images_) glDeleteTextures(1, &entry.second);
    images_.clear();
}

}  // namespace plat
