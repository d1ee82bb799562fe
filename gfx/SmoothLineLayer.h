#pragma once
// Smoothed lines drawn by the processor into a layer of premultiplied RGBA pixels, which an
// executor (gfx/Executor.h) then lays over the frame as textured rectangles.
//
// Why: Mesa's software renderer turns every smoothed line it is handed into a quad with a
// coverage shader and a rasterisation job of its own, which costs far more than the line's few
// pixels. A curve is hundreds of lines a pixel or two long; ten of them cost most of a frame
// that way, and a fraction of it here.
//
// Usage:
//     layer.Begin(area);                                   // transparent, window pixels
//     layer.Line(x1, y1, x2, y2, width, rgba, clip);        // in drawing order
//     layer.Pixel(x, y, rgba, clip);                      // or Fill a rectangle
//     upload each of layer.Pieces() from layer.Pixels() (rows of layer.Area().w pixels), blend
//     them with (1, 1 - source alpha)
//
// Coverage is that of OpenGL's smoothed lines as Mesa draws them (measured with its software
// renderer): a pixel, judged at its centre, is covered by (half the width + 0.5 - its distance
// from the line) across, and by (0.5 + how far inside the end it lies) at either end, each
// clamped to [0, 1], times the colour's alpha. A one-pixel line through the centres of a row of
// pixels lights that row alone at full strength and its end pixels at half; a line two pixels
// wide lights the rows beside it at half.
//
// Steps are composited as alpha blending composites them one after another ("over" is
// associative), so the layer laid over the frame gives what drawing each step there would give,
// up to rounding where partly covered pixels overlap. A fully covered pixel gets exactly its
// step's colour.
#include <cstdint>
#include <vector>

#include "gfx/Canvas.h"

namespace gfx {

class SmoothLineLayer {
public:
    // Starts an empty, fully transparent layer over `area` (window pixels).
    void Begin(const Rect& area);
    const Rect& Area() const { return area_; }

    // A line between two points in window coordinates where pixel (i, j) covers
    // [i, i+1) x [j, j+1) (a line through pixel centres runs at i + 0.5). Only pixels inside
    // `clip` and the layer are touched.
    void Line(float x1, float y1, float x2, float y2, float width, const unsigned char rgba[4], const Rect& clip);
    // Pixel (x, y), fully covered.
    void Pixel(int x, int y, const unsigned char rgba[4], const Rect& clip);
    // The rectangle between (x0, y0) and (x1, y1) filled as OpenGL fills it: every pixel whose
    // centre lies inside, fully covered.
    void Fill(float x0, float y0, float x1, float y1, const unsigned char rgba[4], const Rect& clip);

    // A mask of w by h coverage values (0 to 255, rows top to bottom) with its top-left corner at
    // pixel (x, y): a glyph, each value covering its pixel.
    void Mask(int x, int y, int w, int h, const std::uint8_t* coverage, const unsigned char rgba[4], const Rect& clip);

    // Rectangles (window pixels) that together hold every pixel drawn since Begin (none when
    // nothing was), in blocks of kBlock pixels joined along rows: a curve crosses a small part of the plot, and laying only these
    // over the frame spares the renderer the transparent rest.
    std::vector<Rect> Pieces() const;
    static constexpr int kBlock = 4;
    // Area().w pixels a row, four bytes a pixel, top row first.
    const std::uint8_t* Pixels() const { return rgba_.data(); }

private:
    void Blend(int x, int y, const unsigned char rgba[4], float coverage);
    // The part of `clip` inside the layer, as [x0, x1) x [y0, y1).
    struct Span {
        int x0, y0, x1, y1;
    };
    Span Limit(const Rect& clip) const;

    Rect area_;
    std::vector<std::uint8_t> rgba_;
    int blockColumns_ = 0;
    std::vector<std::uint8_t> blocks_;  // 1 where a block holds a drawn pixel, rows of blockColumns_
};

}  // namespace gfx
