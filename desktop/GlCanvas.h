#pragma once
// The drawing engine's executor on the window's OpenGL context (fixed-function OpenGL 2.1). The
// engine (gfx/RetainedCanvas.h) records each frame and plans what to draw; this only applies
// state, uploads textures and submits what it is handed. The window presents the frame.
//
// Where the window keeps its back buffer between frames (Window::KeepsBackBuffer), only the
// changed parts are drawn again and only they are shown: typing in the panel then does not draw
// the plot again, nor a moving plot the panel. Elsewhere a changed frame is drawn whole and
// swapped. A read of the frame (GrabPixmap) draws what was recorded so far first, in full.
#include <cstdint>
#include <vector>

#include "gfx/RetainedCanvas.h"
#include "platform/FramePacer.h"
#include "platform/Services.h"
#include "desktop/GlCanvasTextures.h"
#include "desktop/Window.h"

namespace plat {

class GlCanvas : public gfx::RetainedCanvas {
public:
    // Takes over the window's current OpenGL context. Frame pacing starts now, at `refreshHz`
    // frames per second.
    GlCanvas(Window& window, Clock& clock, int refreshHz = 60);
    ~GlCanvas() override;

    void DrawImageRect(const gfx::Image& image, gfx::Rect src, float x, float y, float w, float h) override;
    // Opaque RGBA, rows top to bottom; parts outside the window read as black.
    gfx::Image GrabPixmap(int x, int y, int w, int h) override;
    // sync -1: waits for the frame's turn, then presents; any other value presents at once.
    void Flip(int sync) override;
    // Shows the last picture again, as Canvas::RepeatFrame says.
    bool RepeatFrame(int sync) override;
    plat::FramePacer* Pacer() override { return &pacer_; }

protected:
    const gfx::FontAtlas& FontTextures(const gfx::GlyphFont& font) override;
    bool KeepsPicture() const override { return window_.KeepsBackBuffer(); }
    void Execute(const gfx::DisplayList& list, gfx::DrawingPlan& plan) override;

private:
    // Draws a recorded command only within `limit`.
    void SubmitCommand(const gfx::DisplayList& list, const gfx::Command& command, const gfx::Rect& limit);
    void ApplyState(const gfx::BatchKey& key);
    void SetScissor(const gfx::Rect& r);

    Window& window_;
    FramePacer pacer_;
    GlCanvasTextures textures_;
    std::vector<float> pixelQuads_;  // scratch: the pixels of one command as points
    GLuint atlasTexture_ = 0;
    int atlasTextureHeight_ = 0;
    // The OpenGL state last set, to leave alone what does not change between batches.
    bool stateKnown_ = false;
    gfx::BatchKey applied_;
};

}  // namespace plat
