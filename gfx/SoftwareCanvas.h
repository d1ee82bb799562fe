#pragma once
// The drawing engine's executor on the processor: plays each planned frame into an RGBA picture
// with the pixels the OpenGL executor gives on Mesa's renderer. It is the reference the engine's
// tests see pixels through, and it draws without any display.
//
// It models the window too: the picture drawn (the back buffer) is shown at Flip by copying the
// areas the engine names into Shown(), as the window's sub-buffer copy does; without a kept
// picture a flip swaps, and the next back buffer holds garbage, as a swapped one may. Damage()
// spoils what the window shows, as another window laid over it does.
//
// What it draws as the renderer does: clears, the coverage layers (lines, their end pixels,
// rectangles along the axes and text at whole pixels, alpha-blended), and images along the axes
// with nearest texels, in any blend mode. Text the executor would draw from a font texture (not
// at whole pixels, or not alpha-blended; the program draws none) and lines or rectangles outside
// the layers in other blend modes are left out; Unsupported() counts the commands that had any.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "gfx/RetainedCanvas.h"

namespace gfx {

class SoftwareCanvas : public RetainedCanvas {
public:
    // `keepsPicture`: as a window whose back buffer is shown in parts and kept between frames.
    SoftwareCanvas(int width, int height, bool keepsPicture = true);

    void DrawImageRect(const Image& image, Rect src, float x, float y, float w, float h) override;
    // Opaque RGBA of the picture drawn so far; parts outside read as black.
    Image GrabPixmap(int x, int y, int w, int h) override;
    void Flip(int sync) override;
    // Shows the last picture again, as Canvas::RepeatFrame says.
    bool RepeatFrame(int sync) override;

    // What the window shows, opaque RGBA.
    const Image& Shown() const { return shown_; }
    // The parts of Shown() that changed since the last call, for a screen that mirrors it: the
    // areas each Flip showed, or the whole picture after a swap or after Damage().
    std::vector<Rect> TakeShownAreas();
    // The window loses what it shows.
    void Damage();
    int Unsupported() const { return unsupported_; }
    // How many frames were shown.
    int Presented() const { return presented_; }

protected:
    const FontAtlas& FontTextures(const GlyphFont& font) override;
    bool KeepsPicture() const override { return keepsPicture_; }
    void Execute(const DisplayList& list, DrawingPlan& plan) override;

private:
    void Run(const DisplayList& list, const Command& command, const Rect& limit);
    void Textured(const DisplayList& list, const Command& command, const Rect& clip);
    // Blends one pixel of the picture with a straight (not premultiplied) colour.
    void Blend(int x, int y, const unsigned char rgba[4], int mode);
    void Spoil(Image& image);

    bool keepsPicture_;
    Image back_, shown_;
    bool damaged_ = false;
    int unsupported_ = 0;
    int presented_ = 0;
    std::vector<Rect> shownAreas_;
    std::uint32_t spoils_ = 0;
    FontAtlas noFontTextures_;
    // Images by the texture names the recording holds.
    std::unordered_map<std::uint64_t, std::uint32_t> names_;
    std::unordered_map<std::uint32_t, Image> textures_;
};

}  // namespace gfx
