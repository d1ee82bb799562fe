/*
 * Copies rectangles of a line layer's RGBA pixels into one shared buffer, at spots the skyline
 * packer picks.
 */
#include "gfx/LayerAtlas.h"

#include <algorithm>
#include <cstring>

namespace gfx {

LayerAtlas::LayerAtlas(int width, int maxHeight) : packer_(width, maxHeight) {}

void LayerAtlas::Clear() { packer_.Clear(); }

bool LayerAtlas::Place(const SmoothLineLayer& layer, const Rect& piece, int& x, int& y) {
    const Rect& area = layer.Area();
    // The piece must lie wholly in the layer's area or its rows would be read past the layer's
    // pixels; it is refused before packing, so it takes no room.
    if (piece.Empty() || !(Intersect(piece, area) == piece)) return false;
    if (!packer_.Place(piece.w, piece.h, x, y)) return false;
    const int width = packer_.Width();
    // The buffer only grows, to the packer's used rows: width 1024 with 10 rows used needs 40960
    // bytes.
    const size_t needed = size_t(packer_.UsedHeight()) * width * 4;
    if (pixels_.size() < needed) pixels_.resize(needed);
    for (int row = 0; row < piece.h; ++row) {
        const std::uint8_t* from = layer.Pixels() + (size_t(piece.y - area.y + row) * area.w + (piece.x - area.x)) * 4;
        std::memcpy(&pixels_[(size_t(y + row) * width + x) * 4], from, size_t(piece.w) * 4);
    }
    return true;
}

}  // namespace gfx
