/*
 * Tests the layer atlas. Pieces of a smooth-line layer are placed into an atlas of fixed width and
 * height. Every placement must stay within the atlas's width and used height, overlap no other
 * piece, carry the layer's pixels exactly and pack tightly. A patterned layer ties each pixel's
 * colour to its position, so a copy from the wrong place shows up. The second test checks refusals
 * (too wide, too high, outside the layer, full) and that Clear lets placing start again at the
 * origin.
 */
#include "gfx/LayerAtlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using gfx::LayerAtlas;
using gfx::Rect;
using gfx::SmoothLineLayer;

// A layer whose every pixel is lit in a colour of its own, so a copy shows where it came from.
SmoothLineLayer PatternLayer(const Rect& area) {
    SmoothLineLayer layer;
    layer.Begin(area);
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            // Red follows x and green follows y, each taken modulo 256 by the cast, while blue
            // mixes both.
            const unsigned char rgba[4] = {static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                           static_cast<unsigned char>(x * 7 + y * 13), 255};
            layer.Pixel(x, y, rgba, area);
        }
    return layer;
}

struct Placed {
    Rect piece;
    int x, y;
};

TEST(LayerAtlas, PacksPiecesWithoutOverlapAndCopiesTheirPixels) {
    const Rect area{10, 20, 600, 300};
    const SmoothLineLayer layer = PatternLayer(area);
    // A grid's vertical lines (tall, narrow), its horizontal lines (wide, flat) and a curve's
    // short runs, as a frame gives them.
    std::vector<Rect> pieces;
    // Tall, narrow pieces, 4 by 64, spaced 40 apart along x.
    for (int i = 0; i < 12; ++i) pieces.push_back(Rect{10 + 40 * i, 20, 4, 64});
    // Wide, flat pieces, 500 by 4, spaced 20 apart along y.
    for (int i = 0; i < 12; ++i) pieces.push_back(Rect{10, 24 + 20 * i, 500, 4});
    // The widths cycle through 4 to 20 and the heights through 4 to 12, for example i = 7 gives
    // {73, 159, 12, 8}.
    for (int i = 0; i < 60; ++i) pieces.push_back(Rect{10 + 9 * i, 100 + (i * 37) % 200, 4 + (i % 5) * 4, 4 + (i % 3) * 4});

    // The atlas is 1024 wide and at most 256 high, and UsedHeight grows as rows are taken.
    LayerAtlas atlas(1024, 256);
    std::vector<Placed> placed;
    for (const Rect& p : pieces) {
        int x = -1, y = -1;
        ASSERT_TRUE(atlas.Place(layer, p, x, y)) << "piece at " << p.x << "," << p.y;
        placed.push_back({p, x, y});
    }
    int areaSum = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& a = placed[i];
        areaSum += a.piece.w * a.piece.h;
        EXPECT_GE(a.x, 0);
        EXPECT_LE(a.x + a.piece.w, atlas.Width());
        EXPECT_GE(a.y, 0);
        // Checking against UsedHeight rather than 256 proves the used rows cover every placed
        // piece.
        EXPECT_LE(a.y + a.piece.h, atlas.UsedHeight());
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& b = placed[j];
            const bool apart = a.x + a.piece.w <= b.x || b.x + b.piece.w <= a.x || a.y + a.piece.h <= b.y ||
                               b.y + b.piece.h <= a.y;
            EXPECT_TRUE(apart) << "pieces " << i << " and " << j << " overlap";
        }
        for (int r = 0; r < a.piece.h; ++r)
            for (int c = 0; c < a.piece.w; ++c) {
                // The atlas stores 4 bytes per pixel with a row stride of Width(), and the layer
                // is read relative to the area's origin with stride area.w.
                const std::uint8_t* got = atlas.Pixels() + (size_t(a.y + r) * atlas.Width() + a.x + c) * 4;
                const std::uint8_t* want =
                    layer.Pixels() + (size_t(a.piece.y - area.y + r) * area.w + a.piece.x - area.x + c) * 4;
                ASSERT_EQ(0, std::memcmp(got, want, 4)) << "piece " << i << " at (" << c << ", " << r << ")";
            }
    }
    // Tall and flat pieces share rows: the atlas is not much higher than the pieces' area needs.
    EXPECT_LE(atlas.UsedHeight(), 2 * (areaSum / atlas.Width() + 64));
}

TEST(LayerAtlas, RefusesWhatDoesNotFitAndTakesItAfterClearing) {
    const Rect area{0, 0, 300, 100};
    const SmoothLineLayer layer = PatternLayer(area);
    LayerAtlas atlas(256, 16);
    int x = 0, y = 0;
    // The atlas refuses a piece of 257 columns because it is 256 wide, and a piece of 17 rows
    // because it is 16 high.
    EXPECT_FALSE(atlas.Place(layer, Rect{0, 0, 257, 4}, x, y)) << "wider than the atlas";
    EXPECT_FALSE(atlas.Place(layer, Rect{0, 0, 4, 17}, x, y)) << "higher than the atlas";
    // Columns 298 to 301 run past the layer's right edge at 300.
    EXPECT_FALSE(atlas.Place(layer, Rect{298, 0, 4, 4}, x, y)) << "outside the layer";
    // Four full-width strips of 4 rows fill all 16 rows exactly.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.Place(layer, Rect{0, 4 * i, 256, 4}, x, y));
    EXPECT_EQ(atlas.UsedHeight(), 16);
    EXPECT_FALSE(atlas.Place(layer, Rect{0, 0, 4, 4}, x, y)) << "full";
    atlas.Clear();
    EXPECT_EQ(atlas.UsedHeight(), 0);
    // After Clear, the next piece goes to (0, 0) however it was placed before.
    ASSERT_TRUE(atlas.Place(layer, Rect{8, 8, 4, 4}, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
