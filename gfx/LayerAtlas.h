#pragma once
// Pieces of line layers (gfx/SmoothLineLayer.h) packed side by side into one image, so that
// a frame uploads a single texture however many layers it lays over the picture. The renderer
// finishes all the drawing it has queued before it lets a texture it still reads be written
// again; one upload a frame never waits for that.
//
// Usage: Clear() each frame; Place() each piece as its layer is finished (false: the atlas is
// full, so draw what was placed and Clear()); upload rows [0, UsedHeight()) of Pixels(), Width()
// pixels a row, four bytes a pixel.
//
// Pieces are packed on a skyline (gfx/SkylinePacker.h).
#include <cstdint>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/SkylinePacker.h"
#include "gfx/SmoothLineLayer.h"

namespace gfx {

class LayerAtlas {
public:
    // Pieces are at most `width` pixels wide; the atlas grows to `maxHeight` rows at most.
    LayerAtlas(int width, int maxHeight);

    void Clear();
    // Copies `piece` (window pixels, within the layer's area) of `layer` into the atlas; its
    // top-left corner there is (x, y). False when it does not fit (nothing copied).
    bool Place(const SmoothLineLayer& layer, const Rect& piece, int& x, int& y);

    int Width() const { return packer_.Width(); }
    int UsedHeight() const { return packer_.UsedHeight(); }
    const std::uint8_t* Pixels() const { return pixels_.data(); }

private:
    SkylinePacker packer_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace gfx
