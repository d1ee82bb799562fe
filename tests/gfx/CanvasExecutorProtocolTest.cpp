// The canvas's side of the executor interface (gfx/Executor.h), seen by an executor that writes
// down every call: what it is asked when, that every plan is plain data it can carry out alone
// (each step names something it can draw, every image it samples comes with it and outlives the
// caller's copy), and that the canvas settles line widths, reads and pacing itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RandomScenes.h"
#include "gfx/RetainedCanvas.h"
#include "gfx/SoftwareExecutor.h"
#include "platform/FramePacer.h"
#include "support/Fakes.h"

namespace {

constexpr int kWidth = 200, kHeight = 120;

// Draws through the software executor and writes down each call; checks every plan it is handed.
class SpyExecutor : public gfx::Executor {
public:
    explicit SpyExecutor(gfx::ExecutorTraits traits = gfx::SoftwareExecutor(kWidth, kHeight).Traits())
        : software(traits.width, traits.height, traits.keepsPicture), traits_(traits) {}

    gfx::ExecutorTraits Traits() const override {
        ++traitsAsked;
        return traits_;
    }
    void Execute(const gfx::DisplayList& list, const gfx::DrawingPlan& plan) override {
        calls += "execute ";
        Check(list, plan);
        software.Execute(list, plan);
    }
    std::vector<std::uint8_t> ReadPixels(const gfx::Rect& area) override {
        calls += "read ";
        return software.ReadPixels(area);
    }
    bool Damaged() override {
        calls += "damaged? ";
        return software.Damaged();
    }
    void Present(const std::vector<gfx::Rect>& parts) override {
        calls += "present ";
        presented.push_back(parts);
        software.Present(parts);
    }

    mutable int traitsAsked = 0;
    std::string calls;
    std::vector<std::vector<gfx::Rect>> presented;
    std::vector<std::string> faults;
    // The images of the textured steps, as handed over: id and first texel.
    std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> textures;
    gfx::SoftwareExecutor software;

private:
    void Fault(const std::string& what) { faults.push_back(what); }
    void Check(const gfx::DisplayList& list, const gfx::DrawingPlan& plan) {
        const gfx::Rect window{0, 0, traits_.width, traits_.height};
        for (const gfx::Step& step : plan.steps) {
            if (!(gfx::Intersect(step.clip, window) == step.clip)) Fault("a clip outside the window");
            switch (step.kind) {
                case gfx::StepKind::Clear:
                case gfx::StepKind::Background:
                    if (step.command >= list.commands.size() || !list.commands[step.command].clear)
                        Fault("a clear step on something else");
                    break;
                case gfx::StepKind::Textured: {
                    const gfx::Command& c = list.commands.at(step.command);
                    if (!c.key.Textured() || !c.texture || c.texture->id != c.key.texture || c.texture->Empty())
                        Fault("a textured step without its image");
                    else
                        textures.push_back({c.texture->id, {c.texture->rgba.begin(), c.texture->rgba.begin() + 4}});
                    if (c.lineEnd > c.lineFrom || c.rectEnd > c.rectFrom || c.pixelEnd > c.pixelFrom ||
                        c.glyphEnd > c.glyphFrom)
                        Fault("a textured step with drawing for the layers");
                    break;
                }
                case gfx::StepKind::Layer:
                    for (size_t q = step.from; q < step.end; ++q) {
                        const gfx::TexturedQuad& piece = plan.layerQuads.at(q);
                        if (piece.at.x1 - piece.at.x0 != piece.uv.x1 - piece.uv.x0 ||
                            piece.at.y1 - piece.at.y0 != piece.uv.y1 - piece.uv.y0)
                            Fault("a layer piece not laid one for one");
                        if (piece.uv.x0 < 0 || piece.uv.y0 < 0 || piece.uv.x1 > plan.atlas.width ||
                            piece.uv.y1 > plan.atlas.height || !plan.atlas.rgba)
                            Fault("a layer piece outside the atlas handed over");
                    }
                    break;
            }
        }
    }

    gfx::ExecutorTraits traits_;
};

gfx::Image Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint64_t id) {
    gfx::Image image;
    image.width = image.height = 2;
    for (int k = 0; k < 4; ++k) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    image.id = id;
    return image;
}

TEST(CanvasExecutorProtocol, EveryPlanOfRandomFramesIsOneTheExecutorCanCarryOutAlone) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 rng(seed);
        SpyExecutor spy;
        gfx::RetainedCanvas canvas(spy);
        scenes::Scene scene = scenes::RandomScene(kWidth, kHeight, 16, rng);
        for (int frame = 0; frame < 20; ++frame) {
            scenes::Draw(canvas, scene);
            scenes::Change(scene, rng);
        }
        EXPECT_EQ(spy.faults, std::vector<std::string>{}) << "seed " << seed;
        EXPECT_EQ(spy.traitsAsked, 1) << "asked once, when the canvas is made";
    }
}

// A frame asks whether the window lost its picture, draws, and shows what changed; a still frame
// draws and shows nothing; after damage all of it is shown again.
TEST(CanvasExecutorProtocol, AFrameDrawsAndShowsOnlyWhatChanged) {
    SpyExecutor spy;
    gfx::RetainedCanvas canvas(spy);
    auto frame = [&](float lineY) {
        spy.calls.clear();
        spy.presented.clear();
        canvas.Cls();
        canvas.DrawLine(10, lineY, 20, lineY);
        canvas.Flip(0);
        return spy.calls;
    };
    EXPECT_EQ(frame(10), "damaged? execute present ");
    ASSERT_EQ(spy.presented.size(), 1u);
    EXPECT_EQ(spy.presented[0], (std::vector<gfx::Rect>{{0, 0, kWidth, kHeight}})) << "the first frame, whole";
    EXPECT_EQ(frame(10), "damaged? ") << "the same frame again";
    EXPECT_EQ(frame(60), "damaged? execute present ");
    ASSERT_EQ(spy.presented.size(), 1u);
    // The line left the tiles of row 0 and reached those of row 50 (25 pixels a tile).
    EXPECT_EQ(spy.presented[0], (std::vector<gfx::Rect>{{0, 0, 25, 25}, {0, 50, 25, 25}}));
    spy.software.Damage();
    EXPECT_EQ(frame(60), "damaged? present ") << "damage alone draws nothing";
    EXPECT_EQ(spy.presented[0], (std::vector<gfx::Rect>{{0, 0, kWidth, kHeight}}));
    // Shown again as a repeat: nothing is drawn, and only a lost picture is shown.
    spy.calls.clear();
    EXPECT_TRUE(canvas.RepeatFrame(0));
    spy.software.Damage();
    EXPECT_TRUE(canvas.RepeatFrame(0));
    EXPECT_EQ(spy.calls, "damaged? damaged? present ");
}

// The canvas keeps its own copy of every image it records, so the executor is handed the image as
// it was drawn even when the caller's copy is gone by the flip; an image without an id is a new
// texture each time it is drawn, and one that is drawn again is handed over again by its id.
TEST(CanvasExecutorProtocol, ImagesTravelInThePlanByTheirId) {
    SpyExecutor spy;
    gfx::RetainedCanvas canvas(spy);
    const gfx::Image kept = Opaque(10, 20, 30, gfx::Image::NextId());
    auto frame = [&](float x) {
        canvas.Cls();
        canvas.DrawImageRect(kept, gfx::Rect{0, 0, 2, 2}, x, 10, 4, 4);
        {
            const auto passing = std::make_unique<gfx::Image>(Opaque(200, 100, 50, 0));
            canvas.DrawImageRect(*passing, gfx::Rect{0, 0, 2, 2}, x, 14, 4, 4);
        }
        canvas.Flip(0);
    };
    frame(10);
    frame(10);
    ASSERT_EQ(spy.faults, std::vector<std::string>{});
    ASSERT_EQ(spy.textures.size(), 4u) << "the image without an id makes the second frame differ";
    EXPECT_EQ(spy.textures[0], (std::pair<std::uint64_t, std::vector<std::uint8_t>>{kept.id, {10, 20, 30, 255}}));
    EXPECT_EQ(spy.textures[1].second, (std::vector<std::uint8_t>{200, 100, 50, 255}));
    EXPECT_EQ(spy.textures[2].first, kept.id);
    EXPECT_NE(spy.textures[1].first, spy.textures[3].first) << "no id, no identity: a new texture";
    EXPECT_NE(spy.textures[1].first, 0u);
    const std::uint8_t* shown = &spy.software.Shown().rgba[(size_t(14) * kWidth + 10) * 4];
    EXPECT_EQ(std::vector<std::uint8_t>(shown, shown + 3), (std::vector<std::uint8_t>{200, 100, 50}));

    // Many images drawn over many frames: the canvas forgets its copies now and then, and each
    // image still arrives whole whenever it is drawn.
    std::vector<gfx::Image> many;
    for (int k = 0; k < 700; ++k) many.push_back(Opaque(std::uint8_t(k), std::uint8_t(k >> 8), 7, gfx::Image::NextId()));
    spy.textures.clear();
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 700; ++k) {
            canvas.DrawImageRect(many[size_t(k)], gfx::Rect{0, 0, 2, 2}, 0, 0, 2, 2);
            canvas.Flip(0);
        }
    ASSERT_EQ(spy.textures.size(), 1400u);
    for (size_t i = 0; i < spy.textures.size(); ++i) {
        const gfx::Image& drawn = many[i % 700];
        ASSERT_EQ(spy.textures[i].first, drawn.id) << i;
        ASSERT_EQ(spy.textures[i].second, std::vector<std::uint8_t>(drawn.rgba.begin(), drawn.rgba.begin() + 4)) << i;
    }
}

// Line widths are brought into the executor's range when recorded, by the traits it gave once.
TEST(CanvasExecutorProtocol, LineWidthsAreSettledWhenRecorded) {
    gfx::ExecutorTraits traits = gfx::SoftwareExecutor(kWidth, kHeight).Traits();
    traits.narrowestLine = 1.5f;
    traits.widestLine = 3.0f;
    SpyExecutor spy(traits);
    gfx::RetainedCanvas canvas(spy);
    const float widths[] = {0.5f, 2.0f, 10.0f, std::nanf(""), -1.0f};
    for (float width : widths) {
        canvas.SetLineWidth(width);
        canvas.DrawLine(10, 10, 50, 50);
    }
    canvas.SetColor(0, 0, 0);
    canvas.DrawRect(0, 0, 1, 1);  // another key closes the last batch
    std::vector<float> recorded;
    for (const gfx::Command& c : canvas.Recording().commands) recorded.push_back(c.key.lineWidth);
    EXPECT_EQ(recorded, (std::vector<float>{1.5f, 2.0f, 3.0f, 1.5f}))
        << "NaN and -1 both take the narrowest, in one batch";
}

// A read draws what was recorded so far first; what lies outside the window reads black, and the
// read picture is opaque.
TEST(CanvasExecutorProtocol, AReadSeesTheFrameAsDrawnSoFar) {
    SpyExecutor spy;
    gfx::RetainedCanvas canvas(spy);
    canvas.SetClsColor(0, 0, 255);
    canvas.Cls();
    canvas.SetColor(255, 0, 0);
    canvas.DrawRect(0, 0, 10, 10);
    const gfx::Image read = canvas.GrabPixmap(-2, -2, 4, 4);
    EXPECT_EQ(spy.calls, "execute read ");
    ASSERT_EQ(read.width, 4);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &read.rgba[(size_t(y) * 4 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(at(2, 2), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_NE(read.id, 0u);
    EXPECT_TRUE(canvas.GrabPixmap(0, 0, 0, 5).Empty());
    // The frame drawn in part is shown at its end, whole.
    spy.calls.clear();
    canvas.Flip(0);
    EXPECT_EQ(spy.calls, "damaged? present ");
}

// Flip(-1) and a repeated frame wait for their turn on the canvas's pacer; other flips do not.
TEST(CanvasExecutorProtocol, PacingIsTheCanvasOwn) {
    fake::FakeClock clock;
    plat::FramePacer pacer(clock, 50);  // a frame every 20 ms
    SpyExecutor spy;
    gfx::RetainedCanvas canvas(spy, &pacer);
    canvas.Cls();
    canvas.Flip(-1);
    canvas.Cls();
    canvas.Flip(0);
    EXPECT_TRUE(canvas.RepeatFrame(-1));
    EXPECT_EQ(clock.delays, (std::vector<int>{20, 20}));
}

}  // namespace
