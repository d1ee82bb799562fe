// The software executor on plans written by hand, without a canvas: textures sampled as Mesa's
// renderer samples them (values the OpenGL executor gave there), the layers' premultiplied
// pixels, clears and background within their clips, and the window it models.
#include "gfx/SoftwareExecutor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 200, kHeight = 40;
const gfx::Rect kWindow{0, 0, kWidth, kHeight};

// A display list that clears the window black and then draws `quads` of `texture` in `rgba`, and
// the plan that draws both.
struct TexturedPlan {
    TexturedPlan(const gfx::Image& texture, bool smooth, const unsigned char rgba[4], std::vector<gfx::TexturedQuad> quads,
                 const unsigned char background[3] = nullptr) {
        static const unsigned char black[3] = {0, 0, 0};
        list.AddClear(kWindow, background ? background : black);
        gfx::BatchKey key;
        key.texture = texture.id;
        key.smooth = smooth;
        key.scissor = kWindow;
        std::copy(rgba, rgba + 4, key.rgba);
        list.Begin(key, &texture);
        list.textured = std::move(quads);
        list.Flush();
        plan.steps = {{gfx::StepKind::Clear, 0, kWindow, 0, 0}, {gfx::StepKind::Textured, 1, kWindow, 0, 0}};
    }
    gfx::DisplayList list;
    gfx::DrawingPlan plan;
};

const std::uint8_t* PixelOf(const gfx::Image& picture, int x, int y) {
    return &picture.rgba[(size_t(y) * picture.width + x) * 4];
}

// White texels whose alpha is the coverage, as a smooth font's texture holds them.
gfx::Image CoverageRow(const std::vector<int>& alphas) {
    gfx::Image texture;
    texture.width = int(alphas.size());
    texture.height = 1;
    for (int a : alphas) texture.rgba.insert(texture.rgba.end(), {255, 255, 255, std::uint8_t(a)});
    texture.id = gfx::Image::NextId();
    return texture;
}

// Text between pixels: a smooth texture laid at a fraction of a pixel mixes each pixel's two
// nearest texels. The values are what Mesa's renderer drew for these quads (white on black, so a
// pixel's value is the coverage it took): the position to 1/256 of a texel, the mix rounded.
TEST(SoftwareExecutor, ASmoothTextureBetweenPixelsIsMixedAsTheRendererMixesIt) {
    const gfx::Image texture = CoverageRow({0, 255, 0, 128, 255, 37, 200, 0, 255, 255, 0, 10, 250, 0, 99, 0});
    const unsigned char white[4] = {255, 255, 255, 255};
    struct Case {
        float x0;
        int pixel, value;
    };
    const Case cases[] = {
        {30.225f, 31, 197},   // 0.775 of the way from coverage 0 to 255
        {30.225f, 32, 58},    // and from 255 to 0
        {50.3375f, 55, 110},  // 0.6625 from 255 to 37
        {50.3375f, 57, 67},   // from 200 to 0
        {70.45f, 73, 71},     // 0.55 from 0 to 128
        {70.45f, 84, 55},     // from 0 to 99
        {70.45f, 85, 44},     // from 99 to 0
        {150.9f, 156, 54},    // 0.1 from 37 to 200
    };
    for (const Case& c : cases) {
        TexturedPlan drawn(texture, true, white, {{{c.x0, 10, c.x0 + 16, 11}, {0, 0, 1, 1}}});
        gfx::SoftwareExecutor executor(kWidth, kHeight);
        executor.Execute(drawn.list, drawn.plan);
        EXPECT_EQ(PixelOf(executor.Drawn(), c.pixel, 10)[0], c.value) << "quad at " << c.x0 << ", pixel " << c.pixel;
    }
}

// Sampled by nearest texel, a texture scaled by whole pixels repeats each texel; the colour tints
// it and its alpha (times the colour's) blends it over what is there.
TEST(SoftwareExecutor, ANearestTextureIsTintedAndBlended) {
    gfx::Image texture;
    texture.width = 2, texture.height = 1;
    texture.rgba = {255, 255, 255, 255, 200, 100, 0, 128};
    texture.id = gfx::Image::NextId();
    const unsigned char tint[4] = {255, 128, 255, 255}, grey[3] = {100, 100, 100};
    TexturedPlan drawn(texture, false, tint, {{{10, 10, 16, 13}, {0, 0, 1, 1}}}, grey);
    gfx::SoftwareExecutor executor(kWidth, kHeight);
    executor.Execute(drawn.list, drawn.plan);
    auto rgb = [&](int x, int y) {
        const std::uint8_t* p = PixelOf(executor.Drawn(), x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    for (int y : {10, 12})
        for (int x : {10, 12}) EXPECT_EQ(rgb(x, y), (std::vector<int>{255, 128, 255}));
    // (200, 50, 0) at alpha 128 over grey: each 200 * a / 255 + 100 * (255 - a) / 255, rounded.
    for (int x : {13, 15}) EXPECT_EQ(rgb(x, 11), (std::vector<int>{150, 75, 50}));
    EXPECT_EQ(rgb(16, 11), (std::vector<int>{100, 100, 100})) << "the quad's right edge is not filled";
    EXPECT_EQ(rgb(12, 13), (std::vector<int>{100, 100, 100})) << "nor its bottom edge";
}

// A layer's pieces are laid one for one from the atlas, premultiplied: source + (1 - source
// alpha) * picture, within the step's clip; the background is laid opaque where it is asked.
TEST(SoftwareExecutor, LayersAndBackgroundGoWhereThePlanSays) {
    const std::vector<std::uint8_t> atlas = {100, 0, 0, 128, 0, 0, 0, 0, 0, 255, 0, 255, 9, 9, 9, 255};
    gfx::DisplayList list;
    const unsigned char blue[3] = {0, 0, 200}, green[3] = {0, 90, 0};
    list.AddClear(kWindow, blue);
    list.AddClear(gfx::Rect{}, green);  // only its colour, for the background
    gfx::DrawingPlan plan;
    plan.atlas = gfx::AtlasPixels{atlas.data(), 4, 1};
    // The first three atlas pixels at (20, 5) to (23, 5); the clip leaves out the fourth column.
    plan.layerQuads = {{{20, 5, 23, 6}, {0, 0, 3, 1}}};
    plan.backgroundRects = {{0, 20, 3, 2}, {50, 30, 400, 400}};
    plan.steps = {{gfx::StepKind::Clear, 0, kWindow, 0, 0},
                  {gfx::StepKind::Layer, 0, gfx::Rect{0, 0, 22, 40}, 0, 1},
                  {gfx::StepKind::Background, 1, gfx::Rect{0, 0, 60, 35}, 0, 2}};
    gfx::SoftwareExecutor executor(kWidth, kHeight);
    executor.Execute(list, plan);
    auto rgb = [&](int x, int y) {
        const std::uint8_t* p = PixelOf(executor.Drawn(), x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(20, 5), (std::vector<int>{100, 0, 100}));
    EXPECT_EQ(rgb(21, 5), (std::vector<int>{0, 0, 200})) << "transparent";
    EXPECT_EQ(rgb(22, 5), (std::vector<int>{0, 0, 200})) << "outside the step's clip";
    EXPECT_EQ(rgb(2, 21), (std::vector<int>{0, 90, 0}));
    EXPECT_EQ(rgb(3, 21), (std::vector<int>{0, 0, 200})) << "beside the rectangle";
    EXPECT_EQ(rgb(59, 34), (std::vector<int>{0, 90, 0}));
    EXPECT_EQ(rgb(60, 34), (std::vector<int>{0, 0, 200})) << "outside the step's clip";
}

}  // namespace
