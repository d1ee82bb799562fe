// The atlas packer's promises over random pieces (seeded, so a failure comes back the same): no
// piece reaches outside the atlas, no two pieces share a pixel, a refused piece changes nothing,
// and the layer atlas holds each piece's pixels as the layer drew them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/LayerAtlas.h"
#include "gfx/SkylinePacker.h"

namespace {

struct Placed {
    int x, y, w, h;
};

// Which pixels of a width-by-height atlas are taken; says what is wrong with another piece.
class Occupancy {
public:
    Occupancy(int width, int height) : width_(width), height_(height), taken_(size_t(width) * height, -1) {}
    std::string Take(const Placed& p, int index) {
        if (p.x < 0 || p.y < 0 || p.w <= 0 || p.h <= 0 || p.x + p.w > width_ || p.y + p.h > height_)
            return "piece " + std::to_string(index) + " (" + std::to_string(p.w) + " by " + std::to_string(p.h) +
                   " at " + std::to_string(p.x) + ", " + std::to_string(p.y) + ") reaches outside the atlas";
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x) {
                int& owner = taken_[size_t(y) * width_ + x];
                if (owner >= 0)
                    return "pieces " + std::to_string(owner) + " and " + std::to_string(index) + " overlap at (" +
                           std::to_string(x) + ", " + std::to_string(y) + ")";
                owner = index;
            }
        return "";
    }

private:
    int width_, height_;
    std::vector<int> taken_;
};

// Sizes as frames give them, mixed at random: narrow and tall (grid lines, glyphs), wide and flat
// (a curve's runs), small blocks, and now and then one as wide or as high as the atlas.
Placed RandomSize(std::mt19937& rng, int width, int height) {
    auto whole = [&](int lo, int hi) {
        lo = std::max(lo, 1);
        return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(rng);
    };
    switch (whole(0, 4)) {
        case 0: return {0, 0, whole(1, 8), whole(1, height / 2)};
        case 1: return {0, 0, whole(width / 4, width), whole(1, 8)};
        case 2: return {0, 0, whole(1, 24), whole(1, 24)};
        case 3: return {0, 0, whole(width - 3, width), whole(1, 5)};
        default: return {0, 0, whole(1, 6), whole(height - 3, height)};
    }
}

TEST(AtlasPacking, RandomPiecesStayInsideTheAtlasAndApart) {
    const struct {
        int width, height;
    } atlases[] = {{1024, 1024}, {1000, 64}, {37, 53}, {1, 9}, {5, 1}};
    for (const auto& size : atlases)
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::mt19937 rng(seed);
            gfx::SkylinePacker packer(size.width, size.height);
            Occupancy occupancy(size.width, size.height);
            int placed = 0, highest = 0;
            for (int refused = 0, k = 0; refused < 20 && k < 5000; ++k) {
                Placed p = RandomSize(rng, size.width, size.height);
                const int usedBefore = packer.UsedHeight();
                if (!packer.Place(p.w, p.h, p.x, p.y)) {
                    ++refused;
                    ASSERT_EQ(packer.UsedHeight(), usedBefore) << "a refused piece changes nothing";
                    continue;
                }
                const std::string fault = occupancy.Take(p, placed++);
                ASSERT_EQ(fault, "") << size.width << " by " << size.height << ", seed " << seed;
                highest = std::max(highest, p.y + p.h);
                ASSERT_EQ(packer.UsedHeight(), highest) << "the rows used are those up to the lowest edge";
            }
            EXPECT_GT(placed, 0);
            // Clearing gives the whole atlas back: a piece as large as it fits again.
            packer.Clear();
            int x = -1, y = -1;
            EXPECT_TRUE(packer.Place(size.width, size.height, x, y));
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
}

// The layer atlas over the same packer: random pieces of a layer whose every pixel has a colour of
// its own land inside the atlas, apart, each holding exactly the layer's pixels of its piece.
TEST(AtlasPacking, TheLayerAtlasHoldsEachPieceAsTheLayerDrewIt) {
    const gfx::Rect area{30, 20, 300, 200};
    gfx::SmoothLineLayer layer;
    layer.Begin(area);
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x) {
            const unsigned char rgba[4] = {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x * 7 + y * 13), 255};
            layer.Pixel(x, y, rgba, area);
        }
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        gfx::LayerAtlas atlas(256, 128);
        Occupancy occupancy(256, 128);
        std::vector<std::pair<gfx::Rect, Placed>> pieces;
        for (int refused = 0; refused < 10;) {
            const Placed size = RandomSize(rng, 256, 128);
            gfx::Rect piece{area.x + std::uniform_int_distribution<int>(0, area.w - 1)(rng),
                            area.y + std::uniform_int_distribution<int>(0, area.h - 1)(rng), size.w, size.h};
            piece = gfx::Intersect(piece, area);
            Placed at{0, 0, piece.w, piece.h};
            if (!atlas.Place(layer, piece, at.x, at.y)) {
                ++refused;
                continue;
            }
            ASSERT_EQ(occupancy.Take(at, int(pieces.size())), "") << "seed " << seed;
            ASSERT_LE(at.y + at.h, atlas.UsedHeight());
            pieces.push_back({piece, at});
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            const auto& [piece, at] = pieces[i];
            for (int row = 0; row < piece.h; ++row) {
                const std::uint8_t* got = atlas.Pixels() + (size_t(at.y + row) * atlas.Width() + at.x) * 4;
                const std::uint8_t* want =
                    layer.Pixels() + (size_t(piece.y - area.y + row) * area.w + (piece.x - area.x)) * 4;
                ASSERT_EQ(std::memcmp(got, want, size_t(piece.w) * 4), 0) << "seed " << seed << ", piece " << i;
            }
        }
    }
}

}  // namespace
