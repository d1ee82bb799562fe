#include "desktop/GlTextures.h"

namespace plat {

namespace {

void SetFilter(bool smooth) {
    if (smooth) {
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // Skin images are drawn pixel for pixel, and nine-slice pieces are cut from one image:
        // the nearest texel keeps a piece's edge from taking colour from its neighbour.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlTextures::~GlTextures() { DropAll(); }

GLuint GlTextures::Texture(const gfx::Image& image, bool smooth) {
    auto found = textures_.find(image.id);
    if (found != textures_.end()) return found->second;
    if (textures_.size() >= kMaxTextures) DropAll();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    textures_[image.id] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    SetFilter(smooth);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    return texture;
}

void GlTextures::DropAll() {
    for (auto& entry : textures_) glDeleteTextures(1, &entry.second);
    textures_.clear();
}

}  // namespace plat
