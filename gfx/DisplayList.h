#pragma once
// The recording of one frame: every drawing call of the frame, grouped into batches of calls
// that share their state, before anything is drawn. Each batch knows the area it may touch and a
// fingerprint of what it draws, which is all the tile comparison (gfx/ScreenTiles.h) needs to tell
// what changed since the last frame; the frame planner (gfx/FramePlanner.h) then decides how the
// changed parts are drawn, and an executor (gfx/Executor.h) reads the textured batches and clears
// from here.
//
// Usage: Begin(key) before adding to the arrays in that state (a batch with another key is closed
// first); AddClear() for a clear; Flush() before reading commands; Clear() once the frame is drawn.
#include <cstdint>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/GlyphFont.h"
#include "gfx/Rect.h"

namespace gfx {

// A rectangle along the axes between two corners as the call gave them (not put in order), in
// window pixels, or in texels of a texture.
struct Quad {
    float x0, y0, x1, y1;
};

// A rectangle of the window with the rectangle of a texture laid on it: corner (at.x0, at.y0)
// takes texel coordinate (uv.x0, uv.y0), and so on.
struct TexturedQuad {
    Quad at;
    Quad uv;
};

// One corner of a textured triangle, as the renderer takes it.
struct TexturedVertex {
    float x, y, u, v;
};

// A line between two points, through pixel centres at i + 0.5.
struct LineSegment {
    float x1, y1, x2, y2;
};

// The whole pixel at a line's end, by its top-left corner.
struct EndPixel {
    std::int32_t x, y;
};

// Everything a recorded call depends on besides its coordinates. Calls that agree on all of it are
// drawn together.
struct BatchKey {
    std::uint64_t texture = 0;  // the Image::id of the texture sampled; 0 for untextured drawing
    bool smooth = false;        // the texture is sampled filtered (a smooth font), not by nearest texel
    bool glyphs = false;        // text, kept apart from lines and rectangles in the same state
    float lineWidth = 1;        // within the executor's range (ExecutorTraits)
    Rect scissor;
    unsigned char rgba[4] = {255, 255, 255, 255};
    bool Textured() const { return texture != 0; }
    bool operator==(const BatchKey& o) const;
};

// One step of a recorded frame: a clear, or a batch drawn in one state. Its contents are ranges
// (in elements) of the frame's arrays.
struct Command {
    bool clear = false;
    BatchKey key;  // a clear uses its scissor and colour
    const Image* texture = nullptr;  // the image behind key.texture, for a textured batch
    size_t lineFrom = 0, lineEnd = 0, rectFrom = 0, rectEnd = 0, texturedFrom = 0, texturedEnd = 0;
    size_t pixelFrom = 0, pixelEnd = 0;
    size_t glyphFrom = 0, glyphEnd = 0;
    Rect area;                      // what it may touch: its contents' reach within the scissor
    bool layered = false;           // drawn through the coverage layers: everything untextured
    std::uint64_t fingerprint = 0;  // of its state and contents
};

// Text at whole pixels, for the layers: a glyph image and where its top-left corner lies. Only
// initialised fields, so that a fingerprint of the bytes is one of the text.
struct PlacedGlyph {
    const Glyph* glyph;
    std::uint64_t font;
    std::int32_t code, x, y, unused;
};

class DisplayList {
public:
    std::vector<Command> commands;
    std::vector<LineSegment> lines;
    std::vector<Quad> rects;
    // Made into rectangles only when drawn, so that an unchanged frame costs two numbers a pixel.
    std::vector<EndPixel> pixels;
    std::vector<TexturedQuad> textured;  // texture coordinates from 0 to 1 across the texture
    std::vector<PlacedGlyph> glyphs;

    // Opens a batch in `key` (sampling `texture`, whose id is key.texture, when textured); the
    // open batch is ended first when its key differs.
    void Begin(const BatchKey& key, const Image* texture = nullptr);
    const BatchKey& OpenKey() const { return key_; }
    // Ends the open batch: its contents become a command.
    void Flush();
    // A clear of `scissor` to an opaque colour.
    void AddClear(const Rect& scissor, const unsigned char rgb[3]);
    // Forgets the frame; the open key stays, as the canvas state it came from does.
    void Clear();
    // Whether anything was recorded since the last Clear (in a batch still open, too).
    bool Empty() const;
    // Whether command `i` is the frame's background: a clear of the whole window first of all.
    bool IsBackground(size_t i, const Rect& window) const;

private:
    // Where a command's contents can reach and what it draws.
    void Describe(Command& command) const;

    BatchKey key_;
    const Image* texture_ = nullptr;
    // Where the open batch starts in the arrays.
    size_t batchLines_ = 0, batchRects_ = 0, batchTextured_ = 0, batchPixels_ = 0, batchGlyphs_ = 0;
};

}  // namespace gfx
