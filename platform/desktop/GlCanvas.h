#pragma once
// The drawing layer on the window's OpenGL context (fixed-function OpenGL 2.1).
//
// Pixel convention: (0, 0) is the top-left corner of the window's top-left pixel, x grows to
// the right and y downward, and pixel (i, j) covers [i, i+1) x [j, j+1). Areas (rectangles,
// images, text) are placed by their corners: a 1-by-1 rectangle at (i, j) fills exactly pixel
// (i, j). Lines run through pixel centres: a line at integer x = 250 lights column 250 and
// nothing else, so grid lines at whole pixels are crisp, and a line ending at (i, j) ends in the
// pixel that the 1-by-1 rectangle at (i, j) fills. The extra end pixel of DrawLine is that pixel,
// drawn whole.
//
// Drawing calls are collected into vertex arrays and sent to OpenGL when the state they depend
// on changes, before a clear or a read, and at Flip; a frame of several thousand lines costs a
// handful of draw calls.
#include <vector>

#include "platform/Canvas.h"
#include "platform/FramePacer.h"
#include "platform/Services.h"
#include "platform/desktop/GlCanvasTextures.h"
#include "platform/desktop/Window.h"

namespace plat {

class GlCanvas : public Canvas {
public:
    // Takes over the window's current OpenGL context. Frame pacing starts now, at `refreshHz`
    // frames per second.
    GlCanvas(Window& window, Clock& clock, int refreshHz = 60);
    ~GlCanvas() override;

    void Cls() override;
    void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const std::string& utf8, float x, float y) override;
    void DrawImageRect(const Image& image, Rect src, float x, float y, float w, float h) override;
    // Opaque RGBA, rows top to bottom; parts outside the window read as black.
    Image GrabPixmap(int x, int y, int w, int h) override;
    // sync -1: waits for the frame's turn, then presents; any other value presents at once.
    void Flip(int sync) override;

private:
    // Everything a collected vertex depends on besides its position. Calls that agree on all of
    // it are drawn together.
    struct BatchKey {
        bool textured = false;
        GLuint texture = 0;
        bool glyphs = false;  // text keeps its glyph shapes even when blending is off
        int blend = SOLIDBLEND;
        float lineWidth = 1;
        Rect scissor;
        unsigned char rgba[4] = {255, 255, 255, 255};
        bool operator==(const BatchKey& o) const;
    };
    struct Point {
        float x, y;
    };

    BatchKey KeyFor(bool textured, GLuint texture, bool glyphs) const;
    void Begin(const BatchKey& key);
    void Flush();
    void ApplyState(const BatchKey& key);
    Rect Scissor(bool withClip) const;
    void SetScissor(const Rect& r);
    bool Untransformed() const;
    // Window position of a point given relative to an anchor, through origin, handle, scale and
    // rotation. Without any of those it is simply anchor + offset.
    Point Map(float anchorX, float anchorY, float dx, float dy) const;
    void AddQuad(std::vector<float>& out, Point a, Point b, Point c, Point d);
    void AddTexturedQuad(float anchorX, float anchorY, float x0, float y0, float x1, float y1,
                         float u0, float v0, float u1, float v1);

    Window& window_;
    FramePacer pacer_;
    GlCanvasTextures textures_;
    float lineWidthMin_ = 1, lineWidthMax_ = 1;

    BatchKey key_;
    std::vector<float> lines_;      // x, y per vertex, two vertices a line
    std::vector<float> triangles_;  // x, y per vertex
    std::vector<float> textured_;   // x, y, u, v per vertex
};

}  // namespace plat
