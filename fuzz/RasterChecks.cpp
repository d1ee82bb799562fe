/*
 * Runs raster scripts through any RasterLayer and aborts through Require on the first broken rule.
 * DrawChecked begins the layer and requires it to be transparent. After each call it compares the
 * pixels with a copy taken before that call, so every changed pixel is charged to the call that
 * changed it. Finally it marks the reported drawn regions and requires every pixel that is not
 * transparent to be marked. CheckReuseEqualsFresh draws one script into a layer already used and
 * into a fresh one, and requires the same area and the same bytes.
 */
#include "RasterChecks.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace fuzz {

namespace {

// Widened to long long so r.x + r.w cannot overflow int; right and bottom edges are excluded, so x
// = r.x + r.w is outside.
bool Inside(int x, int y, const gfx::Rect& r) {
    return (long long)x >= r.x && (long long)x < (long long)r.x + r.w && (long long)y >= r.y &&
           (long long)y < (long long)r.y + r.h;
}

std::vector<std::uint8_t> Snapshot(const RasterLayer& layer) {
    const gfx::Rect area = layer.Area();
    const std::uint8_t* p = layer.Pixels();
    // The size is computed in size_t, so w*h*4 does not overflow int; a zero width or height gives
    // an empty copy.
    return std::vector<std::uint8_t>(p, p + std::size_t(area.w) * area.h * 4);
}

std::string Where(int x, int y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

const char* Name(DrawCall::Kind kind) {
    switch (kind) {
    case DrawCall::Kind::Line: return "a line";
    case DrawCall::Kind::Pixel: return "a pixel";
    case DrawCall::Kind::Fill: return "a filled rectangle";
    case DrawCall::Kind::Mask: return "a mask";
    }
    return "a call";
}

}  // namespace

void DrawChecked(RasterLayer& layer, const RasterScript& script) {
    layer.Begin(script.area);
    const gfx::Rect area = layer.Area();
    Require(area.w >= 0 && area.h >= 0, "the layer's area has a negative size");
    std::vector<std::uint8_t> before = Snapshot(layer);
    for (const std::uint8_t byte : before) Require(byte == 0, "a layer just begun is not transparent");
    const std::size_t rowBytes = std::size_t(area.w) * 4;
    for (const DrawCall& call : script.calls) {
        layer.Draw(call);
        const std::uint8_t* now = layer.Pixels();
        for (int y = 0; y < area.h; ++y) {
            const std::size_t row = std::size_t(y) * rowBytes;
            // Only rows that differ are scanned pixel by pixel.
            if (std::memcmp(now + row, before.data() + row, rowBytes) == 0) continue;  // most rows
            for (int x = 0; x < area.w; ++x) {
                const std::size_t at = row + std::size_t(x) * 4;
                if (std::memcmp(now + at, before.data() + at, 4) == 0) continue;
                const int wx = area.x + x, wy = area.y + y;
                Require(Inside(wx, wy, call.clip), std::string(Name(call.kind)) + " drew outside its clip" + Where(wx, wy));
                // Premultiplied: no channel above the pixel's alpha.
                Require(now[at] <= now[at + 3] && now[at + 1] <= now[at + 3] && now[at + 2] <= now[at + 3],
                        std::string(Name(call.kind)) + " left a colour above its alpha" + Where(wx, wy));
            }
            // Bringing the changed row up to date means the next call is judged by its own changes
            // alone.
            std::memcpy(before.data() + row, now + row, rowBytes);
        }
    }
    // Every pixel the drawn regions cover, marked once; then every drawn pixel must be marked.
    std::vector<std::uint8_t> covered(std::size_t(area.w) * area.h, 0);
    for (const gfx::Rect& r : layer.DrawnRegions()) {
        // Each region is clipped to the area in long long before marking, so regions partly
        // outside the layer mark only the pixels inside it.
        const long long x0 = std::max<long long>(r.x, area.x), x1 = std::min<long long>((long long)r.x + r.w, (long long)area.x + area.w);
        const long long y0 = std::max<long long>(r.y, area.y), y1 = std::min<long long>((long long)r.y + r.h, (long long)area.y + area.h);
        for (long long y = y0; y < y1; ++y)
            for (long long x = x0; x < x1; ++x) covered[std::size_t(y - area.y) * area.w + std::size_t(x - area.x)] = 1;
    }
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            const std::uint8_t* p = layer.Pixels() + (std::size_t(y) * area.w + x) * 4;
            // A pixel with all four bytes 0 needs no region.
            if (!(p[0] | p[1] | p[2] | p[3])) continue;
            Require(covered[std::size_t(y) * area.w + x] != 0,
                    "a drawn pixel lies in no drawn region" + Where(area.x + x, area.y + y));
        }
}

void CheckReuseEqualsFresh(RasterLayer& reused, RasterLayer& fresh, const RasterScript& before,
                           const RasterScript& script) {
    // The layer is used for `before` first, so that anything it keeps from that use would show in
    // the second script's pixels.
    reused.Begin(before.area);
    for (const DrawCall& call : before.calls) reused.Draw(call);
    reused.Begin(script.area);
    fresh.Begin(script.area);
    for (const DrawCall& call : script.calls) {
        reused.Draw(call);
        fresh.Draw(call);
    }
    Require(reused.Area() == fresh.Area(), "a reused layer has another area than a fresh one");
    const gfx::Rect area = fresh.Area();
    const std::size_t bytes = std::size_t(area.w) * area.h * 4;
    // For an empty area the byte comparison is skipped.
    Require(bytes == 0 || std::memcmp(reused.Pixels(), fresh.Pixels(), bytes) == 0,
            "a reused layer drew other pixels than a fresh one");
}

}  // namespace fuzz
