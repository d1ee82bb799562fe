/*
 * Decodes a byte stream into a RasterScript: an area, then up to kMaxCalls calls, each a kind
 * byte, four colour bytes, a clip and the kind's own values. The helpers above take each value by
 * a first byte that chooses between a fixed table of special values and a value spread over the
 * area and a margin around it. Bytes are read strictly in this order, so moving any read changes
 * what every saved input decodes to.
 */
#include "RasterScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fuzz {

namespace {

// Coordinates: mostly near the area, where something is drawn, often the values that break
// arithmetic.
float Coordinate(ByteStream& in, const gfx::Rect& area) {
    const std::uint8_t pick = in.Byte();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf,
                             std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                             1e9f, -1e9f, 2147483648.0f, -2147483904.0f,
                             std::numeric_limits<float>::denorm_min(), -0.0f, 0.5f};
    constexpr int kSpecials = sizeof special / sizeof special[0];
    // With 12 specials, a first byte below 48 picks special[pick % 12], about one input in five;
    // only otherwise is a 16-bit word read.
    if (pick < kSpecials * 4) return special[pick % kSpecials];
    // A quarter-pixel grid over the area and 64 pixels around it.
    const float span = float(std::max(area.w, area.h) + 128);
    // Example: area x = 10, w = 20, h = 30 gives span 158; a word of 0 gives -54 and one of 65535
    // gives 104, plus 0 to 0.75 from the pick's low two bits.
    return float(area.x) - 64.0f + float(in.Word()) / 65535.0f * span + float(pick & 3) * 0.25f;
}

float Width(ByteStream& in) {
    const std::uint8_t pick = in.Byte();
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -1.0f, 0.0f, 1e20f, 1e-20f};
    // Bytes below 24 take the six specials in turn; the rest give 1.5 (byte 24) up to 15.9375
    // (byte 255) in steps of 1/16.
    if (pick < 24) return special[pick % 6];
    return float(pick) / 16.0f;
}

int Integer(ByteStream& in, const gfx::Rect& area) {
    const std::uint8_t pick = in.Byte();
    const int special[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1, 0,
                           std::numeric_limits<int>::max() - 3, std::numeric_limits<int>::min() + 3};
    if (pick < 24) return special[pick % 6];
    // A second byte of 0 gives area.x - 16, and 255 gives area.x + max(w, h) + 16.
    return area.x - 16 + int(in.Byte()) * (std::max(area.w, area.h) + 32) / 255;
}

gfx::Rect Clip(ByteStream& in, const gfx::Rect& area) {
    const std::uint8_t pick = in.Byte();
    if (pick < 64) return area;  // the whole layer, as most calls clip
    // Bytes 64 to 79 give a clip at the int minimum with the int maximum as its size; the rest
    // build one from Integer values.
    if (pick < 80) return {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    gfx::Rect clip;
    clip.x = Integer(in, area);
    clip.y = Integer(in, area);
    // Sizes from the same values, kept within int whatever they are.
    auto size = [](long long value) {
        return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    // Integer's specials minus area.x can pass the int range, so the difference is taken in long
    // long and clamped back, e.g. the int minimum minus 5 stays the int minimum.
    clip.w = size((long long)Integer(in, area) - area.x);
    clip.h = size((long long)Integer(in, area) - area.y);
    return clip;
}

}  // namespace

RasterScript ReadRasterScript(ByteStream& in) {
    RasterScript script;
    // Small areas, anywhere on a large window, so that each call is cheap to check.
    script.area.x = int(in.Word() % 2048) - 1024;
    script.area.y = int(in.Word() % 2048) - 1024;
    script.area.w = int(in.Byte() % 97);
    script.area.h = int(in.Byte() % 97);
    while (!in.Empty() && script.calls.size() < kMaxCalls) {
        DrawCall call;
        const std::uint8_t kind = in.Byte();
        // The low two bits choose Line, Pixel, Fill or Mask in the enum's order.
        call.kind = static_cast<DrawCall::Kind>(kind % 4);
        for (unsigned char& c : call.rgba) c = in.Byte();
        if (kind & 0x80) call.rgba[3] = 255;  // opaque, as most of what is drawn
        call.clip = Clip(in, script.area);
        switch (call.kind) {
        case DrawCall::Kind::Line:
            call.width = Width(in);
            [[fallthrough]];
        case DrawCall::Kind::Fill:
            call.x1 = Coordinate(in, script.area);
            call.y1 = Coordinate(in, script.area);
            call.x2 = Coordinate(in, script.area);
            call.y2 = Coordinate(in, script.area);
            break;
        case DrawCall::Kind::Pixel:
            call.x = Integer(in, script.area);
            call.y = Integer(in, script.area);
            break;
        case DrawCall::Kind::Mask:
            call.x = Integer(in, script.area);
            call.y = Integer(in, script.area);
            call.w = in.Byte() % 24;
            call.h = in.Byte() % 24;
            // Sizes run from 0 to 23, so a mask takes at most 529 coverage bytes, w * h of them.
            for (int k = 0; k < call.w * call.h; ++k) call.coverage.push_back(in.Byte());
            break;
        }
        script.calls.push_back(std::move(call));
    }
    return script;
}

}  // namespace fuzz
