#pragma once
// The 2D drawing layer. One current state (colour, alpha, line width, font, viewport, ...) that
// every drawing call uses, and a small set of drawing calls. Everything is alpha-blended: the
// colour's alpha mixes it with what is there. The state lives here, in the base class; an
// implementation (gfx/RetainedCanvas.h over an OpenGL or software executor, a recorder for
// tests) only implements the calls.
//
// Pixel convention: coordinates are window pixels with (0, 0) the top-left corner of the
// top-left pixel, x to the right and y downward; pixel (i, j) covers [i, i+1) x [j, j+1). Areas
// (rectangles, images, text) are placed by their corners: a 1-by-1 rectangle at (i, j) fills
// exactly pixel (i, j). Lines run through pixel centres: a 1-pixel line at integer y = 250 lights
// row 250 alone, so grid lines at whole pixels are crisp, and the extra end pixel of DrawLine is
// the pixel that the 1-by-1 rectangle at the line's end fills.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Rect.h"
#include "platform/FramePacer.h"

namespace gfx {

class GlyphFont;

// An RGBA image, 8 bits per channel, rows top to bottom. Skin images and grabbed pixmaps.
// `id` is unique per distinct image content so backends can cache textures by it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t id = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    static std::uint64_t NextId();
};

struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1.0f;
    float lineWidth = 1.0f;
    const GlyphFont* font = nullptr;  // nullptr: the layer's built-in font
    Rect viewport;
    int clsR = 0, clsG = 0, clsB = 0;
    // The widget kit's own clipping rectangle; it narrows the viewport and is not the viewport.
    // w < 0 means no clipping beyond the viewport.
    Rect clip{0, 0, -1, -1};
};

class Canvas {
public:
    Canvas(int width, int height);
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    void SetColor(int r, int g, int b);
    void SetAlpha(float a);
    void SetLineWidth(float w);
    void SetViewport(int x, int y, int w, int h);
    void SetClsColor(int r, int g, int b);
    void SetImageFont(const GlyphFont* font);  // nullptr selects the built-in font
    void SetClip(Rect clip);
    void ClearClip();

    const DrawState& State() const { return state_; }
    void RestoreState(const DrawState& s) { state_ = s; }
    // The font text is measured and drawn with: the current one, or the built-in one.
    const GlyphFont& CurrentFont() const;
    int TextWidth(const std::string& utf8) const;
    int TextHeight() const;

    virtual void Cls() = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true) = 0;
    virtual void DrawRect(float x, float y, float w, float h) = 0;
    // Text with its top-left corner at (x, y), in the current font, colour and alpha.
    virtual void DrawText(const std::string& utf8, float x, float y) = 0;
    // Draws the source rectangle of an image scaled into (x, y, w, h), tinted by the current colour.
    virtual void DrawImageRect(const Image& image, Rect src, float x, float y, float w, float h) = 0;
    // Reads a rectangle of the frame being drawn (before it is presented).
    virtual Image GrabPixmap(int x, int y, int w, int h) = 0;
    // Presents the frame; sync -1 paces it in software to the refresh rate.
    virtual void Flip(int sync) = 0;
    // In place of a whole frame, for a caller that knows the frame would be the same picture as
    // the one presented last: shows that picture again without anything being drawn, paced as
    // Flip(sync), and returns true. Returns false, having done nothing, when the frame must be
    // drawn and flipped as usual: something was drawn already since the last Flip, or the layer
    // cannot show the last picture again (it has none, or the window lost it and only a redraw
    // brings it back). A layer that keeps no picture always answers false.
    virtual bool RepeatFrame(int sync);
    // The schedule that Flip(-1) and RepeatFrame(-1) wait for, or nullptr when they never wait.
    // A caller that lets paced frames go by without running them (a still picture) moves it on
    // itself.
    virtual plat::FramePacer* Pacer() { return nullptr; }

protected:
    DrawState state_;

private:
    int width_;
    int height_;
};

}  // namespace gfx
