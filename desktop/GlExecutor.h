#pragma once
// The drawing engine's executor (gfx/Executor.h) on the window's OpenGL context (fixed-function
// OpenGL 2.1): applies state, uploads textures and submits what a plan holds, and the window
// presents the frame.
//
// Where the window keeps its back buffer between frames (Window::KeepsBackBuffer), the canvas
// draws only the changed parts again and only they are shown: typing in the panel then does not
// draw the plot again, nor a moving plot the panel. Elsewhere a changed frame is drawn whole and
// swapped.
#include <cstdint>
#include <vector>

#include "desktop/GlTextures.h"
#include "desktop/Window.h"
#include "gfx/Executor.h"

namespace plat {

class GlExecutor : public gfx::Executor {
public:
    // Takes over the window's current OpenGL context.
    explicit GlExecutor(Window& window);
    ~GlExecutor() override;

    gfx::ExecutorTraits Traits() const override { return traits_; }
    void Execute(const gfx::DisplayList& list, const gfx::DrawingPlan& plan) override;
    std::vector<std::uint8_t> ReadPixels(const gfx::Rect& area) override;
    bool Damaged() override { return window_.Damaged(); }
    void Present(const std::vector<gfx::Rect>& parts) override { window_.Present(parts); }

private:
    // How a step's colour meets the picture.
    enum class Blending { Replace, Alpha, Premultiplied };
    void UploadAtlas(const gfx::AtlasPixels& atlas);
    void DrawTextured(const gfx::DisplayList& list, const gfx::Command& command);
    void DrawLayer(const gfx::DrawingPlan& plan, const gfx::Step& step);
    // Draws the triangles of texturedScratch_ with `texture`.
    void DrawTexturedScratch(GLuint texture);
    void DrawBackground(const gfx::DisplayList& list, const gfx::DrawingPlan& plan, const gfx::Step& step);
    void SetScissor(const gfx::Rect& r);
    void SetColor(const unsigned char rgba[4]);
    void SetBlending(Blending blending);

    Window& window_;
    gfx::ExecutorTraits traits_;
    GlTextures textures_;
    GLuint atlasTexture_ = 0;
    int atlasTextureHeight_ = 0;
    std::vector<gfx::TexturedVertex> texturedScratch_;  // the quads being drawn, as triangles
    std::vector<float> backgroundScratch_;              // background rectangles as triangles, x, y a vertex
    // The OpenGL state last set, to leave alone what does not change between steps.
    bool stateKnown_ = false;
    gfx::Rect scissor_;
    unsigned char rgba_[4] = {0, 0, 0, 0};
    Blending blending_ = Blending::Replace;
};

}  // namespace plat
