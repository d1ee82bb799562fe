#include "gfx/SmoothLineLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using gfx::Rect;
using gfx::SmoothLineLayer;

constexpr unsigned char kWhite[4] = {255, 255, 255, 255};
const Rect kArea{0, 0, 16, 12};

int AlphaAt(const SmoothLineLayer& layer, int x, int y) {
    const Rect& a = layer.Area();
    return layer.Pixels()[(size_t(y - a.y) * a.w + (x - a.x)) * 4 + 3];
}

// What Mesa's software renderer drew for each line, white with line smoothing over black, read
// back pixel by pixel (rows 0..8, columns 0..13): the layer's coverage must look the same.
struct Measured {
    const char* name;
    float x1, y1, x2, y2, width;
    int rows[9][14];
};

const Measured kMeasured[] = {
    {"one pixel wide through the centres of row 4", 2.5f, 4.5f, 12.5f, 4.5f, 1,
     {{0}, {0}, {0}, {0},
      {0, 0, 128, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128, 0},
      {0}, {0}, {0}, {0}}},
    {"one pixel wide a quarter above the centres", 2.5f, 4.25f, 12.5f, 4.25f, 1,
     {{0}, {0}, {0},
      {0, 0, 32, 64, 64, 64, 64, 64, 64, 64, 64, 64, 32, 0},
      {0, 0, 96, 191, 191, 191, 191, 191, 191, 191, 191, 191, 96, 0},
      {0}, {0}, {0}, {0}}},
    {"two pixels wide through the centres of row 4", 2.5f, 4.5f, 12.5f, 4.5f, 2,
     {{0}, {0}, {0},
      {0, 0, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 64, 0},
      {0, 0, 128, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128, 0},
      {0, 0, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 64, 0},
      {0}, {0}, {0}}},
    {"one pixel wide, slope one half", 2.5f, 2.5f, 12.5f, 7.5f, 1,
     {{0},
      {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 127, 141, 27, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 25, 141, 255, 141, 27, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 27, 141, 255, 141, 27, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 27, 141, 255, 141, 27, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 27, 141, 255, 141, 25, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 27, 141, 128, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}}},
    {"two pixels wide, slope one half", 2.5f, 2.5f, 12.5f, 7.5f, 2,
     {{0},
      {0, 0, 8, 38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 128, 255, 154, 40, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 2, 146, 255, 255, 255, 154, 40, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 40, 154, 255, 255, 255, 154, 40, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 40, 154, 255, 255, 255, 154, 40, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 40, 154, 255, 255, 255, 146, 2},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 154, 255, 127, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 38, 8, 0}}},
};

TEST(SmoothLineLayer, CoversPixelsAsTheRenderersSmoothedLinesDo) {
    for (const Measured& m : kMeasured) {
        SmoothLineLayer layer;
        layer.Begin(kArea);
        layer.Line(m.x1, m.y1, m.x2, m.y2, m.width, kWhite, kArea);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 14; ++x)
                EXPECT_NEAR(AlphaAt(layer, x, y), m.rows[y][x], 2) << m.name << " at (" << x << ", " << y << ")";
        // The same line with x and y swapped gives the same picture turned over the diagonal.
        SmoothLineLayer turned;
        turned.Begin(Rect{0, 0, kArea.h, kArea.w});
        turned.Line(m.y1, m.x1, m.y2, m.x2, m.width, kWhite, Rect{0, 0, kArea.h, kArea.w});
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(AlphaAt(turned, y, x), AlphaAt(layer, x, y)) << m.name << ", turned, at (" << y << ", " << x << ")";
        // Nothing below the rows measured.
        for (int y = 9; y < kArea.h; ++y)
            for (int x = 0; x < kArea.w; ++x) EXPECT_EQ(AlphaAt(layer, x, y), 0) << m.name;
    }
}

// Alpha blending of each step over black, one after another, as OpenGL does it.
struct Reference {
    double rgb[3] = {0, 0, 0};
    void Over(const unsigned char c[4], double coverage) {
        const double a = coverage * c[3] / 255.0;
        for (int k = 0; k < 3; ++k) rgb[k] = c[k] * a + rgb[k] * (1 - a);
    }
};

TEST(SmoothLineLayer, LaidOverBlackGivesWhatBlendingEachStepThereGives) {
    // Two lines crossing, the second half transparent, then a whole pixel and a rectangle over
    // part of them: at every pixel the layer over black matches blending step by step.
    const unsigned char red[4] = {220, 20, 60, 255}, blue[4] = {30, 90, 250, 128}, green[4] = {0, 200, 0, 255};
    SmoothLineLayer layer;
    layer.Begin(kArea);
    layer.Line(1.5f, 1.5f, 14.2f, 9.7f, 1, red, kArea);
    layer.Line(1.5f, 9.5f, 13.5f, 2.25f, 2, blue, kArea);
    layer.Pixel(7, 5, green, kArea);
    layer.Fill(10, 1, 12, 3, green, kArea);

    for (int y = 0; y < kArea.h; ++y)
        for (int x = 0; x < kArea.w; ++x) {
            const unsigned char* p = layer.Pixels() + (size_t(y) * kArea.w + x) * 4;
            // Premultiplied: over black the layer's colour is the result.
            if (x == 7 && y == 5) {
                EXPECT_EQ(p[0], 0);
                EXPECT_EQ(p[1], 200);
                EXPECT_EQ(p[2], 0);
                EXPECT_EQ(p[3], 255) << "a whole pixel replaces what is under it exactly";
            }
            if (x >= 10 && x < 12 && y >= 1 && y < 3) {
                EXPECT_EQ(p[1], 200) << "rectangle at (" << x << ", " << y << ")";
            }
        }

    // The same steps worked out in floating point, pixel by pixel, from the coverage each line
    // gives alone (a layer of one line, alpha channel), then compared with the combined layer.
    auto coverageOf = [&](auto draw) {
        SmoothLineLayer one;
        one.Begin(kArea);
        draw(one);
        std::vector<double> c(size_t(kArea.w) * kArea.h);
        for (size_t i = 0; i < c.size(); ++i) c[i] = one.Pixels()[i * 4 + 3] / 255.0;
        return c;
    };
    const auto first = coverageOf([&](SmoothLineLayer& l) { l.Line(1.5f, 1.5f, 14.2f, 9.7f, 1, kWhite, kArea); });
    const auto second = coverageOf([&](SmoothLineLayer& l) { l.Line(1.5f, 9.5f, 13.5f, 2.25f, 2, kWhite, kArea); });
    for (int y = 0; y < kArea.h; ++y)
        for (int x = 0; x < kArea.w; ++x) {
            if ((x == 7 && y == 5) || (x >= 10 && x < 12 && y >= 1 && y < 3)) continue;
            const size_t i = size_t(y) * kArea.w + x;
            Reference r;
            r.Over(red, first[i]);
            r.Over(blue, second[i]);
            const unsigned char* p = layer.Pixels() + i * 4;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], r.rgb[k], 2.0) << "channel " << k << " at (" << x << ", " << y << ")";
        }
}

TEST(SmoothLineLayer, TouchesNothingOutsideItsClipAndReportsAllItDrew) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-20, 120);
    const Rect area{10, 20, 90, 70};
    const Rect clip{15, 25, 60, 50};
    SmoothLineLayer layer;
    for (int round = 0; round < 3; ++round) {
        // Reused, as the drawing layer reuses it each frame: it starts transparent every time.
        layer.Begin(area);
        layer.Pixel(14, 30, kWhite, clip);  // outside the clip
        EXPECT_TRUE(layer.Pieces().empty()) << "round " << round;
        for (int i = 0; i < 40; ++i)
            layer.Line(coordinate(random), coordinate(random), coordinate(random), coordinate(random), 1.0f + i % 3,
                       kWhite, clip);
        layer.Fill(70, 70, 90, 90, kWhite, clip);
        const std::vector<Rect> pieces = layer.Pieces();
        int lit = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) {
                if (AlphaAt(layer, x, y) == 0) continue;
                ++lit;
                EXPECT_TRUE(x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h)
                    << "(" << x << ", " << y << ") outside the clip";
                bool inPiece = false;
                for (const Rect& p : pieces) inPiece |= x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
                EXPECT_TRUE(inPiece) << "(" << x << ", " << y << ") in no piece";
            }
        EXPECT_GT(lit, 500);
        for (const Rect& p : pieces) {
            EXPECT_GE(p.x, area.x);
            EXPECT_LE(p.x + p.w, area.x + area.w);
            EXPECT_GE(p.y, area.y);
            EXPECT_LE(p.y + p.h, area.y + area.h);
        }
    }
}

TEST(SmoothLineLayer, FillsThePixelsWhoseCentresTheRectangleHolds) {
    struct Case {
        float x0, y0, x1, y1;
        Rect lit;
    };
    const Case cases[] = {
        {3, 4, 4, 5, {3, 4, 1, 1}},             // a whole pixel
        {3, 4.2f, 4, 5.2f, {3, 4, 1, 1}},       // the first point of a curve, between rows
        {3, 4.7f, 4, 5.7f, {3, 5, 1, 1}},
        {2.6f, 1, 5.4f, 3, {3, 1, 2, 2}},
        {5, 5, 3, 2, {3, 2, 2, 3}},             // corners given the other way round
        {3, 4, 3.4f, 5, {0, 0, 0, 0}},          // holds no centre
        // Centres on an edge, as the renderer decides: the left and the bottom edge hold theirs.
        {3, 4.5f, 4, 5.5f, {3, 5, 1, 1}},
        {2.5f, 1, 4.5f, 2, {2, 1, 2, 1}},
        {3, 4.499f, 4, 5.499f, {3, 5, 1, 1}},  // within the renderer's 1/256 of the tie above
        {3, 4.49f, 4, 5.49f, {3, 4, 1, 1}},
        // Far away on either side (the first point of a curve at a pole): nothing.
        {3, -3e9f, 4, -3e9f + 1, {0, 0, 0, 0}},
        {3, 3e9f, 4, 3e9f + 1, {0, 0, 0, 0}},
        {-3e9f, 4, -3e9f + 1, 5, {0, 0, 0, 0}},
        {2e30f, 4, 2e30f, 5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SmoothLineLayer layer;
        layer.Begin(kArea);
        layer.Fill(c.x0, c.y0, c.x1, c.y1, kWhite, kArea);
        for (int y = 0; y < kArea.h; ++y)
            for (int x = 0; x < kArea.w; ++x) {
                const bool inside = x >= c.lit.x && x < c.lit.x + c.lit.w && y >= c.lit.y && y < c.lit.y + c.lit.h;
                EXPECT_EQ(AlphaAt(layer, x, y), inside ? 255 : 0) << c.x0 << "," << c.y0 << " at (" << x << ", " << y << ")";
            }
    }
}

TEST(SmoothLineLayer, AVeryLongLineCostsOnlyItsPixelsInTheClip) {
    // An edge of a pole, uncut: only the clip's pixels are visited, and its column is lit whole.
    SmoothLineLayer layer;
    layer.Begin(kArea);
    layer.Line(5.5f, -1e30f, 5.5f, 1e30f, 1, kWhite, kArea);
    layer.Line(-1e30f, 3.5f, 1e30f, 3.5f, 1, kWhite, kArea);
    for (int y = 0; y < kArea.h; ++y) EXPECT_EQ(AlphaAt(layer, 5, y), 255);
    for (int x = 0; x < kArea.w; ++x) EXPECT_EQ(AlphaAt(layer, x, 3), 255);
    EXPECT_EQ(AlphaAt(layer, 4, 0), 0);
    EXPECT_EQ(AlphaAt(layer, 6, 11), 0);
}

}  // namespace
