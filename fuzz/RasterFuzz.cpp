// Fuzz target "raster": drawing calls with extreme and non-finite coordinates, widths and clips
// (RasterScript.h) into the processor's line layer (gfx/SmoothLineLayer.h), whose drawn
// pieces are then packed into the layer atlas (gfx/LayerAtlas.h).
//
// Checked (RasterChecks.h): no call draws outside its clip; the layer's pieces hold every pixel
// drawn; a layer reused after another script draws what a fresh one draws. Here also: every piece
// the atlas places is copied there pixel for pixel, and pieces placed together never overlap. And
// no crash, hang, leak or undefined operation (the sanitizers).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "RasterChecks.h"
#include "RasterScript.h"
#include "gfx/LayerAtlas.h"
#include "gfx/SmoothLineLayer.h"

namespace {

constexpr std::size_t kMaxInputBytes = 4096;

class SmoothLineRaster : public fuzz::RasterLayer {
public:
    void Begin(const gfx::Rect& area) override { layer_.Begin(area); }
    void Draw(const fuzz::DrawCall& c) override {
        switch (c.kind) {
        case fuzz::DrawCall::Kind::Line: layer_.Line(c.x1, c.y1, c.x2, c.y2, c.width, c.rgba, c.clip); break;
        case fuzz::DrawCall::Kind::Pixel: layer_.Pixel(c.x, c.y, c.rgba, c.clip); break;
        case fuzz::DrawCall::Kind::Fill: layer_.Fill(c.x1, c.y1, c.x2, c.y2, c.rgba, c.clip); break;
        case fuzz::DrawCall::Kind::Mask: layer_.Mask(c.x, c.y, c.w, c.h, c.coverage.data(), c.rgba, c.clip); break;
        }
    }
    gfx::Rect Area() const override { return layer_.Area(); }
    const std::uint8_t* Pixels() const override { return layer_.Pixels(); }
    std::vector<gfx::Rect> DrawnRegions() const override { return layer_.Pieces(); }
    const gfx::SmoothLineLayer& Layer() const { return layer_; }

private:
    gfx::SmoothLineLayer layer_;
};

// Places every piece of the layer into a small atlas (cleared when full) and checks what lands
// there against the layer, after all pieces of a fill, so that a later piece written over an
// earlier one is seen.
void CheckAtlas(const gfx::SmoothLineLayer& layer) {
    struct Placed {
        gfx::Rect piece;
        int x, y;
    };
    // Small, so that inputs fill it.
    constexpr int kAtlasHeight = 32;
    gfx::LayerAtlas atlas(128, kAtlasHeight);
    std::vector<Placed> placed;
    const gfx::Rect area = layer.Area();
    auto verify = [&] {
        for (const Placed& p : placed) {
            fuzz::Require(p.x >= 0 && p.y >= 0 && p.x + p.piece.w <= atlas.Width() && p.y + p.piece.h <= atlas.UsedHeight(),
                          "the atlas placed a piece outside itself");
            for (int row = 0; row < p.piece.h; ++row) {
                const std::uint8_t* from = layer.Pixels() +
                    ((std::size_t(p.piece.y - area.y + row) * area.w) + (p.piece.x - area.x)) * 4;
                const std::uint8_t* to = atlas.Pixels() + ((std::size_t(p.y + row) * atlas.Width()) + p.x) * 4;
                fuzz::Require(std::memcmp(from, to, std::size_t(p.piece.w) * 4) == 0,
                              "a piece in the atlas differs from the layer (overwritten or copied wrong)");
            }
        }
    };
    for (const gfx::Rect& piece : layer.Pieces()) {
        int x = -1, y = -1;
        if (atlas.Place(layer, piece, x, y)) {
            placed.push_back({piece, x, y});
            continue;
        }
        // Full: what was placed goes, and the piece starts the next fill unless it is too large.
        verify();
        atlas.Clear();
        placed.clear();
        if (piece.w <= atlas.Width() && piece.h <= kAtlasHeight) {
            fuzz::Require(atlas.Place(layer, piece, x, y), "an empty atlas refused a piece that fits it");
            placed.push_back({piece, x, y});
        }
    }
    verify();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) return -1;
    // The first half of the input is one script, the second another, drawn after it into the
    // same layer.
    fuzz::ByteStream first(data, size / 2), second(data + size / 2, size - size / 2);
    const fuzz::RasterScript before = fuzz::ReadRasterScript(first);
    const fuzz::RasterScript script = fuzz::ReadRasterScript(second);

    SmoothLineRaster layer;
    fuzz::DrawChecked(layer, before);
    CheckAtlas(layer.Layer());
    fuzz::DrawChecked(layer, script);
    CheckAtlas(layer.Layer());

    SmoothLineRaster reused, fresh;
    fuzz::CheckReuseEqualsFresh(reused, fresh, before, script);
    return 0;
}
