/*
 * Keeps the OpenGL textures an executor draws from: glyph atlases cached by font id, image
 * textures cached by image id, and one scratch texture reused for images whose id is 0. Atlas and
 * Texture each bind the texture they create and upload to it, so the caller's bound texture
 * changes; a cache hit returns without any GL call. DropImages empties only the image cache,
 * leaving atlases and the scratch texture, and the destructor deletes all three kinds.
 */
#include "desktop/GlCanvasTextures.h"

#include "gfx/GlyphAtlas.h"

namespace plat {

namespace {

void SetFilter(bool smooth) {
    if (smooth) {
        // Set before the upload in Atlas, so the driver builds the mipmap levels from the level-0
        // data that glTexImage2D then supplies; the mipmapped minifying filter below needs those
        // levels.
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

}  // namespace

GlCanvasTextures::~GlCanvasTextures() {
    for (auto& entry : atlases_) glDeleteTextures(1, &entry.second.texture);
    DropImages();
    if (scratch_) glDeleteTextures(1, &scratch_);
}

const gfx::FontAtlas& GlCanvasTextures::Atlas(const gfx::GlyphFont& font) {
    auto found = atlases_.find(font.Id());
    if (found != atlases_.end()) return found->second;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    const gfx::GlyphAtlas atlas = gfx::MakeGlyphAtlas(font, texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    SetFilter(atlas.cells.smooth);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.texels.width, atlas.texels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas.texels.rgba.data());
    // A reference to an unordered_map element stays valid when later fonts rehash the map, so the
    // returned atlas can be held across calls.
    return atlases_.emplace(font.Id(), atlas.cells).first->second;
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
