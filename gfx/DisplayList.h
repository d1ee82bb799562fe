#pragma once
// The recording of one frame: every drawing call of the frame, grouped into batches of calls
// that share their state, before anything is drawn. Each batch knows the area it may touch and a
// fingerprint of what it draws, which is all the tile comparison (gfx/ScreenTiles.h) needs to tell
// what changed since the last frame; the frame planner (gfx/FramePlanner.h) then decides how the
// changed parts are drawn.
//
// Usage: Begin(key) before adding vertices to the arrays in that state (a batch with another key
// is closed first); AddClear() for a clear; Flush() before reading commands; Clear() once the
// frame is drawn.
#include <cstdint>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/GlyphFont.h"
#include "gfx/Rect.h"

namespace gfx {

// Everything a recorded vertex depends on besides its position. Calls that agree on all of it are
// drawn together.
struct BatchKey {
    bool textured = false;
    std::uint32_t texture = 0;  // the executor's name for the texture, when textured
    bool glyphs = false;        // text keeps its glyph shapes even when blending is off
    int blend = SOLIDBLEND;
    float lineWidth = 1;
    Rect scissor;
    unsigned char rgba[4] = {255, 255, 255, 255};
    bool operator==(const BatchKey& o) const;
};

// One step of a recorded frame: a clear, or a batch of vertices drawn with one state. The
// vertices are ranges (in floats) of the frame's arrays.
struct Command {
    bool clear = false;
    BatchKey key;  // a clear uses its scissor and colour
    size_t lineFrom = 0, lineEnd = 0, triangleFrom = 0, triangleEnd = 0, texturedFrom = 0, texturedEnd = 0;
    size_t pixelFrom = 0, pixelEnd = 0;
    size_t glyphFrom = 0, glyphEnd = 0;
    Rect area;                      // what it may touch: its vertices' reach within the scissor
    bool layered = false;           // drawn through the coverage layer (see DisplayList::InLayer)
    std::uint64_t fingerprint = 0;  // of its state and vertices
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
    std::vector<float> lines;      // x, y per vertex, two vertices a line
    std::vector<float> triangles;  // x, y per vertex; rectangles are quads a, b, c, a, c, d
    // Whole pixels (the end pixels of lines) by their top-left corners, x, y each: made into
    // rectangles only when drawn, so that an unchanged frame costs two numbers a pixel.
    std::vector<float> pixels;
    std::vector<float> textured;  // x, y, u, v per vertex
    std::vector<PlacedGlyph> glyphs;

    // Opens a batch in `key`; the open batch is ended first when its key differs.
    void Begin(const BatchKey& key);
    const BatchKey& OpenKey() const { return key_; }
    // Ends the open batch: its vertices become a command.
    void Flush();
    // A clear of `scissor` to an opaque colour.
    void AddClear(const Rect& scissor, const unsigned char rgb[3]);
    // Forgets the frame; the open key stays, as the canvas state it came from does.
    void Clear();
    // Whether command `i` is the frame's background: a clear of the whole window first of all.
    bool IsBackground(size_t i, const Rect& window) const;

private:
    // Where a command's vertices can reach and what it draws.
    void Describe(Command& command) const;
    // Whether a command's drawing can go through the coverage layer: alpha-blended lines, pixels,
    // rectangles along the axes and text at whole pixels, nothing else.
    bool InLayer(const Command& command) const;

    BatchKey key_;
    // Where the open batch starts in the arrays.
    size_t batchLines_ = 0, batchTriangles_ = 0, batchTextured_ = 0, batchPixels_ = 0, batchGlyphs_ = 0;
};

}  // namespace gfx
