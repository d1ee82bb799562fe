#pragma once
// The drawing calls a "raster" fuzz input describes, decoded apart from any drawing engine, so that
// the same inputs can drive another engine later: a layer's area, then lines, pixels, filled
// rectangles and glyph masks with extreme and non-finite coordinates, widths and clips.
#include <cstdint>
#include <vector>

#include "ByteStream.h"
#include "gfx/Canvas.h"

namespace fuzz {

struct DrawCall {
    enum class Kind { Line, Pixel, Fill, Mask } kind = Kind::Line;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends, a rectangle's corners
    float width = 1;                      // a line's width
    int x = 0, y = 0, w = 0, h = 0;       // a pixel's place, a mask's place and size
    std::vector<std::uint8_t> coverage;   // a mask's w * h values
    unsigned char rgba[4] = {255, 255, 255, 255};
    gfx::Rect clip;
};

struct RasterScript {
    gfx::Rect area;  // the layer's area, window pixels
    std::vector<DrawCall> calls;
};

// Reads one script: the area, then calls until the stream runs out (at most kMaxCalls).
RasterScript ReadRasterScript(ByteStream& in);
constexpr std::size_t kMaxCalls = 48;

}  // namespace fuzz
