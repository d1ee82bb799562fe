#pragma once
// Which parts of a retained picture must be drawn again. The window is cut into square tiles;
// every drawing step of a frame names the area it may touch and a fingerprint of what it draws.
// A tile's fingerprint is the ordered sequence of the steps that touch it: when that is the same
// as in the frame before, the tile's pixels are the same too, and it is left as it is.
#include <cstdint>
#include <vector>

#include "gfx/Fingerprint.h"
#include "gfx/Rect.h"

namespace gfx {

class ScreenTiles {
public:
    ScreenTiles(int width, int height, int tileSide = 100);

    // One drawing step of the frame being collected, in drawing order. Areas outside the
    // window are ignored.
    void Add(const Rect& area, std::uint64_t fingerprint);
    // Ends the frame: the rectangles, covering whole tiles and cut to the window, where this
    // frame differs from the last one ended (the whole window for the first frame, or when
    // `everything`). Adjacent changed tiles are merged into few rectangles. This frame becomes
    // the reference.
    std::vector<Rect> EndFrame(bool everything = false);

private:
    int width_, height_, side_, columns_, rows_;
    std::vector<std::uint64_t> current_, previous_;
    bool known_ = false;
};

}  // namespace gfx
