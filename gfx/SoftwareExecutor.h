#pragma once
// The drawing engine's executor on the processor (gfx/Executor.h): plays each planned frame into
// an RGBA picture with the pixels the OpenGL executor gives on Mesa's renderer. It is the
// reference the engine's tests see pixels through, and it draws without any display.
//
// It models the window too: the picture drawn (the back buffer) is shown at Present by copying the
// areas named into Shown(), as the window's sub-buffer copy does; without a kept picture a present
// swaps, and the next back buffer holds garbage, as a swapped one may. Damage() spoils what the
// window shows, as another window laid over it does.
//
// Textures are sampled at the nearest texel, or for a smooth one (a smooth font's glyph texture)
// between the four nearest, weighed as the renderer weighs them.
#include <cstdint>
#include <vector>

#include "gfx/Executor.h"

namespace gfx {

class SoftwareExecutor : public Executor {
public:
    // `keepsPicture`: as a window whose back buffer is shown in parts and kept between frames.
    SoftwareExecutor(int width, int height, bool keepsPicture = true);

    // Line widths as the renderer offers them for smoothed lines.
    ExecutorTraits Traits() const override;
    void Execute(const DisplayList& list, const DrawingPlan& plan) override;
    std::vector<std::uint8_t> ReadPixels(const Rect& area) override;
    bool Damaged() override { return damaged_; }
    void Present(const std::vector<Rect>& parts) override;

    // What the window shows, opaque RGBA.
    const Image& Shown() const { return shown_; }
    // The picture being drawn.
    const Image& Drawn() const { return back_; }
    // The window loses what it shows.
    void Damage();
    // How many times the picture was shown.
    int Presented() const { return presented_; }

private:
    void Fill(const Rect& area, const unsigned char rgb[3]);
    void Textured(const DisplayList& list, const Command& command, const Rect& clip);
    void Layer(const DrawingPlan& plan, const Step& step, const Rect& clip);
    void Spoil(Image& image);

    int width_, height_;
    bool keepsPicture_;
    Image back_, shown_;
    bool damaged_ = false;
    int presented_ = 0;
    std::uint32_t spoils_ = 0;
};

}  // namespace gfx
