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
// Drawing calls are collected into vertex arrays, one batch per run of calls that share their
// state, and the whole frame is recorded before anything reaches OpenGL. Flip finds the tiles of
// the window whose recorded drawing differs from the last frame's (gfx/ScreenTiles.h). A
// frame that changes nothing is neither drawn nor shown, so a still picture costs (almost)
// nothing. Where the driver can show a part of the back buffer without swapping (Mesa's GLX
// does), the back buffer keeps the picture between frames: only the changed tiles are drawn
// again, each batch cut to them, and only they are copied to the window. Typing in the panel
// then does not draw the plot again, nor a moving plot the panel. Elsewhere a changed frame is
// drawn whole and swapped. A read of the frame (GrabPixmap) draws what was recorded so far
// first, in full.
//
// Lines are cut in double precision to the part that can show (see gfx/LineClip.h).
//
// Drawing with alpha blending that the processor can draw exactly (lines, their end pixels,
// rectangles along the axes, text at whole pixels) is rasterised into layers
// (gfx/SmoothLineLayer.h) instead of being handed to OpenGL: Mesa's software renderer costs
// far more for a smoothed line, or a glyph, than its pixels cost here. A layer starts at such a
// batch and takes in every later one that touches nothing drawn in between, so a plot's grid,
// labels and curves make one layer. The blocks of the layers that hold something are packed
// into one atlas a frame (gfx/LayerAtlas.h), uploaded once, and laid over the picture where
// each layer's first batch stood (GlCanvasLayers.cpp). A frame on the same background as the
// kept picture clears only where that picture had something, not all it redraws: the renderer
// pays for every pixel it touches, and most of a plot is background.
#include <cstdint>
#include <vector>

#include "gfx/Canvas.h"
#include "platform/FramePacer.h"
#include "gfx/LayerAtlas.h"
#include "gfx/ScreenTiles.h"
#include "gfx/SmoothLineLayer.h"
#include "platform/Services.h"
#include "platform/desktop/GlCanvasTextures.h"
#include "platform/desktop/Window.h"

struct _XDisplay;  // Xlib's Display

namespace plat {

class GlCanvas : public gfx::Canvas {
public:
    // Takes over the window's current OpenGL context. Frame pacing starts now, at `refreshHz`
    // frames per second.
    GlCanvas(Window& window, Clock& clock, int refreshHz = 60);
    ~GlCanvas() override;

    void Cls() override;
    void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const std::string& utf8, float x, float y) override;
    void DrawImageRect(const gfx::Image& image, gfx::Rect src, float x, float y, float w, float h) override;
    // Opaque RGBA, rows top to bottom; parts outside the window read as black.
    gfx::Image GrabPixmap(int x, int y, int w, int h) override;
    // sync -1: waits for the frame's turn, then presents; any other value presents at once.
    void Flip(int sync) override;

private:
    // Everything a collected vertex depends on besides its position. Calls that agree on all of
    // it are drawn together.
    struct BatchKey {
        bool textured = false;
        GLuint texture = 0;
        bool glyphs = false;  // text keeps its glyph shapes even when blending is off
        int blend = gfx::SOLIDBLEND;
        float lineWidth = 1;
        gfx::Rect scissor;
        unsigned char rgba[4] = {255, 255, 255, 255};
        bool operator==(const BatchKey& o) const;
    };
    struct Point {
        float x, y;
    };
    // One step of a recorded frame: a clear, or a batch of vertices drawn with one state. The
    // vertices are ranges (in floats) of the frame's three arrays.
    struct Command {
        bool clear = false;
        BatchKey key;  // a clear uses its scissor and colour
        size_t lineFrom = 0, lineEnd = 0, triangleFrom = 0, triangleEnd = 0, texturedFrom = 0, texturedEnd = 0;
        size_t pixelFrom = 0, pixelEnd = 0;
        size_t glyphFrom = 0, glyphEnd = 0;
        gfx::Rect area;                      // what it may touch: its vertices' reach within the scissor
        bool layered = false;           // drawn through the line layer (see InLayer)
        std::uint64_t fingerprint = 0;  // of its state and vertices
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<float> lines;      // x, y per vertex, two vertices a line
        std::vector<float> triangles;  // x, y per vertex
        // Whole pixels (the end pixels of lines) by their top-left corners, x, y each: made into
        // rectangles only when drawn, so that an unchanged frame costs two numbers a pixel.
        std::vector<float> pixels;
        std::vector<float> textured;   // x, y, u, v per vertex
        // Text at whole pixels, for the layers: each glyph image and where its top-left corner
        // lies. Only initialised fields, so that a fingerprint of the bytes is one of the text.
        struct PlacedGlyph {
            const gfx::Glyph* glyph;
            std::uint64_t font;
            std::int32_t code, x, y, unused;
        };
        std::vector<PlacedGlyph> glyphs;
        void Clear();
    };

    BatchKey KeyFor(bool textured, GLuint texture, bool glyphs) const;
    // The key of untextured drawing in the current state; computed again only when the parts of
    // the state it depends on changed (a curve is thousands of lines in one state).
    const BatchKey& PlainKey();
    void Begin(const BatchKey& key);
    // Ends the open batch: its vertices become a command of the frame.
    void Flush();
    // Where a command's vertices can reach and what it draws, for the tiles.
    void Describe(Command& command) const;
    // Sends the frame's commands not sent yet to OpenGL.
    void Submit();
    // Draws commands [from, end) within each of `areas`.
    void SubmitCommands(size_t from, size_t end, const std::vector<gfx::Rect>& areas);
    // Plans commands [from, end) within `limit` as steps: OpenGL commands, and layers rasterised
    // and placed in the atlas.
    void Plan(size_t from, size_t end, const gfx::Rect& limit);
    // Places the finished layer's pieces in the atlas and adds the step that draws them.
    void PlaceLayer(const gfx::Rect& limit);
    // Uploads the atlas and carries out the planned steps.
    void Execute();
    // Draws only within `limit`.
    void SubmitCommand(const Command& command, const gfx::Rect& limit);
    // Whether a command's drawing can go through the line layer: alpha-blended lines, pixels,
    // rectangles along the axes and text at whole pixels, nothing else.
    bool InLayer(const Command& command) const;
    void Rasterise(const Command& command, const gfx::Rect& limit);
    float GlLineWidth(float width) const;
    void ApplyState(const BatchKey& key);
    // Before anything reaches OpenGL outside the recording (a scratch upload, textures dropped,
    // a read): what was recorded is sent, and this frame will be presented.
    void SubmitNow();
    gfx::Rect Scissor(bool withClip) const;
    void SetScissor(const gfx::Rect& r);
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
    bool plainKnown_ = false;
    gfx::DrawState plainFrom_;  // the state plainKey_ was made from
    BatchKey plainKey_;
    // Where the open batch starts in the frame's arrays.
    size_t batchLines_ = 0, batchTriangles_ = 0, batchTextured_ = 0, batchPixels_ = 0, batchGlyphs_ = 0;
    std::vector<float> pixelQuads_;  // scratch: the pixels of one command as points
    // The layers' blending (not one of the Blend modes): their pixels are premultiplied.
    static constexpr int kPremultipliedBlend = -1;
    // One step of drawing: a recorded command, a layer's pieces (a range of layerQuads_), or the
    // frame's background laid where the last picture had something else (a range of inkQuads_).
    enum class StepKind { Command, Layer, Background };
    struct Step {
        StepKind kind = StepKind::Command;
        size_t command = 0;
        gfx::Rect limit;
        size_t quadsFrom = 0, quadsEnd = 0;
    };
    // Whether command `i` is the frame's background: a clear of the whole window first of all.
    bool IsBackground(size_t i) const;
    // After a frame is drawn: where the picture may now differ from its background. Known only
    // with a back buffer that keeps its picture between frames.
    void KeepInk(const std::vector<gfx::Rect>& redrawn, bool whole);
    gfx::SmoothLineLayer layer_;
    gfx::LayerAtlas atlas_;
    std::vector<Step> steps_;
    std::vector<float> layerQuads_;  // x, y, then u, v in atlas pixels, per vertex
    std::vector<char> joined_;       // scratch: commands already drawn as part of a layer
    std::vector<gfx::Rect> passed_;       // scratch: what a layer's later batches must not touch
    GLuint atlasTexture_ = 0;
    int atlasTextureHeight_ = 0;
    // Where the picture in the back buffer may differ from its background colour (rectangles
    // that may overlap), when known. A frame that starts with the same background then clears
    // only there instead of all it redraws: the renderer pays for every pixel it clears.
    std::vector<gfx::Rect> ink_;
    bool inkKnown_ = false;
    unsigned char inkBackground_[3] = {0, 0, 0};
    bool clearInkOnly_ = false;      // this frame's background is laid where ink_ says
    std::vector<gfx::Rect> inkDrawn_;     // what this frame drew, other than its background
    std::vector<float> inkQuads_;    // x, y per vertex
    Frame frame_;                 // being recorded
    size_t submitted_ = 0;        // commands of frame_ already sent
    bool mustPresent_ = true;     // this frame is presented whatever it holds
    int forcedFrames_ = 1;        // this many frames from now are presented whatever they hold
    unsigned damageSeen_ = 0;     // ScreenDamageCount() when last presented
    gfx::ScreenTiles tiles_;
    // Shows a part of the back buffer; nullptr when the driver cannot.
    void (*copySubBuffer_)(_XDisplay*, unsigned long, int, int, int, int) = nullptr;

    // The OpenGL state last set, to leave alone what does not change between batches.
    bool stateKnown_ = false;
    BatchKey applied_;
};

}  // namespace plat
